#!/bin/sh
# The share program as the tests see it, installed as <root>/bin/netmnt. Every run appends its
# arguments, environment and standard input to <root>/netmnt.log.
#
# Browse commands print the lines of <root>/netmnt.scenario whose first two tab-separated fields
# are the command and its first argument (or "*"); a line "exit=N" sets the exit code. "shares"
# and "mount" without scenario lines ask the Samba server on 127.0.0.1 at the port in
# <root>/netmnt.port: share lines in code page 437 with \xNN escapes, exit 5 on a refused logon;
# "mount" then bind-mounts <root>/srv/<share>. "dhcp" leaves a sleeping child as the client,
# writes its pid file and posts the scenario's event lines (default: a "bound" lease). "bound"
# and "deconfig" exit with the scenario's "exit=N" for the interface of their environment.
# A password comes as "-" and one line on standard input.

root=$(cd "$(dirname "$0")/.." && pwd)
scenario="$root/netmnt.scenario"
command=$1

password=
eval "last=\${$#}"
if [ "$last" = "-" ]; then
  IFS= read -r password
fi
# One write per run: clients started side by side would otherwise interleave their lines.
record=$(
  printf 'argv'
  for arg in "$@"; do printf ' %s' "$arg"; done
  printf '\n'
  tr '\0' '\n' < /proc/$$/environ | sed 's/^/env /'
  printf 'stdin %s' "$password"
)
printf '%s\n' "$record" >> "$root/netmnt.log"

scenario_lines() {  # command key
  [ -f "$scenario" ] || return 0
  LC_ALL=C awk -F '\t' -v c="$1" -v k="$2" '$1 == c && ($2 == k || $2 == "*") { print $3 }' \
    "$scenario"
}

answer_from_scenario() {
  code=0
  lines=$(scenario_lines "$1" "$2")
  [ -n "$lines" ] || return 1
  printf '%s\n' "$lines" | while IFS= read -r line; do
    case $line in exit=*) ;; *) printf '%s\n' "$line" ;; esac
  done
  code=$(printf '%s\n' "$lines" | sed -n 's/^exit=//p' | tail -n 1)
  exit "${code:-0}"
}

# smbclient against the test's server; $1 the target, the rest smbclient's own arguments.
smb() {
  target=$1
  shift
  auth="$root/tmp/netmnt-auth.$$"
  if [ -n "$user" ]; then
    (umask 077 && printf 'username = %s\npassword = %s\n' "$user" "$password" > "$auth")
    set -- -A "$auth" "$@"
  else
    set -- -N "$@"
  fi
  out=$(smbclient -s /dev/null -p "$(cat "$root/netmnt.port")" "$@" "$target" 2>&1)
  rc=$?
  rm -f "$auth"
  case $out in
    *NT_STATUS_LOGON_FAILURE* | *NT_STATUS_ACCESS_DENIED*) exit 5 ;;
  esac
  [ $rc -eq 0 ] || exit 1
  printf '%s\n' "$out"
}

# "Disk|name|comment" lines as share lines: code page 437, blanks and bytes above 0x7E escaped.
share_lines() {
  grep '^Disk|' | iconv -f UTF-8 -t CP437 | LC_ALL=C awk -F '|' '
    BEGIN { for (i = 1; i < 256; i++) ord[sprintf("%c", i)] = i }
    function escape(text,   out, i, c) {
      out = ""
      for (i = 1; i <= length(text); i++) {
        c = substr(text, i, 1)
        if (ord[c] <= 32 || ord[c] > 126 || c == "\\") out = out sprintf("\\x%02X", ord[c])
        else out = out c
      }
      return out
    }
    { print escape($2) " " escape($3) }'
}

case $command in
  masters | master | hosts | resolve | status)
    answer_from_scenario "$command" "$2" || exit 0
    ;;
  shares)
    answer_from_scenario shares "$2"
    user=$4
    listing=$(smb "$2" -g -L) || exit $?
    printf '%s\n' "$listing" | share_lines
    ;;
  mount)
    answer_from_scenario mount "$2"
    user=$6
    share=$(printf '%s' "$4" | iconv -f CP437 -t UTF-8)
    smb "//$2/$share" -c ls > /dev/null || exit $?
    mount --bind "$root/srv/$share" "$5" || exit 32
    ;;
  dhcp)
    interface=$4
    pidfile=$6
    sleep 120 < /dev/null > /dev/null 2>&1 &
    echo $! > "$pidfile"
    event=$(scenario_lines dhcp "$interface")
    [ -n "$event" ] || event=$(printf 'request=bound\ninterface=%s\nip=192.0.2.10\nsubnet=255.255.255.0' "$interface")
    printf '%s\n' "$event" | socat -u - "UNIX-CONNECT:$root/tmp/dhcp_handler" 2> /dev/null
    ;;
  bound | deconfig)
    # Keyed by the interface the environment names; only "exit=N" lines count.
    code=$(scenario_lines "$command" "$interface" | sed -n 's/^exit=//p' | tail -n 1)
    exit "${code:-0}"
    ;;
  *)
    exit 2
    ;;
esac
exit 0
