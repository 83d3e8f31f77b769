# Shared by the seed scripts: a processor fuzz input is a selector byte, then the disk image.
# seed NAME SELECTOR IMAGE writes seed-NAME, and seed-NAME-quick with bit 4 (quick load) set.
seed() {
  { printf "\\x$(printf %02x "$2")"; cat "$3"; } >"seed-$1"
  { printf "\\x$(printf %02x $(($2 | 16)))"; cat "$3"; } >"seed-$1-quick"
}
