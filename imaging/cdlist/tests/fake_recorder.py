#!/usr/bin/env python3
"""A test stand-in for the recorder programs: answers as cdrecord or readcd, by argv[0].

Its disc lives in the folder "fakecd" of a directory above the program (the test's system root):
  disc.img       the disc's sectors, each at sector x 2048;
  sessions.txt   one line "start sectors" per session, in order;
  scenario.json  how it answers (all optional):
    capacity       usable sectors (the ATIP lead-out less 152), default 20000
    atip           "leadout" (default), "leadin150" or "none"
    prcap          {"dev=...": "capability output"}; other devices answer as a plain drive
    fail           {"-toc": code, ...}: print nothing for that option and exit with code
    burn_exit      exit code of a burn, default 0
    burn_stop      read at most this many bytes of a burn, then stop reading
    fifo           the fifo percentages a burn reports in turn, default [100]
    burnfree       what a burn says of BURN-Free first ("ON", "OFF" or absent)
    readcd_exit    exit code of readcd, default 0
    readcd_short   bytes that readcd leaves out at the end of its output
  calls.log      every command line it was given, one a line.
A session leaves the gaps of a real disc: the next writable sector is the end of the last session
plus 11400 after the first session and 6900 after later ones.
"""
import json
import os
import sys

SECTOR = 2048


def state_dir():
    folder = os.path.dirname(os.path.abspath(sys.argv[0]))
    while folder != os.path.dirname(folder):
        if os.path.isdir(os.path.join(folder, "fakecd")):
            return os.path.join(folder, "fakecd")
        folder = os.path.dirname(folder)
    sys.exit("fake recorder: no fakecd folder above the program")


STATE = state_dir()


def path(name):
    return os.path.join(STATE, name)


def scenario():
    try:
        with open(path("scenario.json")) as file:
            return json.load(file)
    except FileNotFoundError:
        return {}


def sessions():
    try:
        with open(path("sessions.txt")) as file:
            return [tuple(int(n) for n in line.split()) for line in file if line.strip()]
    except FileNotFoundError:
        return []


def next_writable(listed):
    if not listed:
        return 0
    start, count = listed[-1]
    return start + count + (11400 if len(listed) == 1 else 6900)


def say(text):
    sys.stdout.write(text)
    sys.stdout.flush()


def toc(listed):
    if not listed:
        say("cdrecord: Cannot read TOC header\n")
        return 255
    for number, (start, _) in enumerate(listed, 1):
        say("track:%4d lba:%10d (%10d) 00:02:00 adr: 1 control: 4 mode: 1\n" % (number, start, start * 4))
    start, count = listed[-1]
    say("track:lout lba:%10d (%10d) 79:59:74 adr: 1 control: 4 mode: -1\n" % (start + count, (start + count) * 4))
    return 0


def atip(plan):
    kind = plan.get("atip", "leadout")
    if kind == "none":
        say("cdrecord: Cannot read ATIP\n")
        return 0
    say("ATIP info from disk:\n  Indicated writing power: 4\n")
    lead_in = "-150 (00:00/00)" if kind == "leadin150" else "-11634 (97:26/66)"
    say("ATIP start of lead in:  %s\n" % lead_in)
    say("ATIP start of lead out: %d (79:59/74)\n" % (plan.get("capacity", 20000) + 152))
    return 0


def prcap(plan, device):
    text = plan.get("prcap", {}).get(device)
    if text is None:
        text = "Device type    : Removable CD-ROM\nDevice seems to be: Generic mmc CD-ROM.\n"
    say(text)
    return 0


def burn(plan, listed):
    start = next_writable(listed)
    limit = plan.get("burn_stop", -1)
    fifo = plan.get("fifo", [100])
    if "burnfree" in plan:
        say("Turning BURN-Free on\nBURN-Free is %s.\n" % plan["burnfree"])
    written = 0
    report = 0
    with open(path("disc.img"), "r+b" if os.path.exists(path("disc.img")) else "w+b") as disc:
        disc.seek(start * SECTOR)
        while limit < 0 or written < limit:
            want = 1 << 16 if limit < 0 else min(1 << 16, limit - written)
            block = sys.stdin.buffer.read(want)
            if not block:
                break
            disc.write(block)
            written += len(block)
            while report < written >> 20:
                report += 1
                say("Track 01: %4d of %4d MB written (fifo %3d%%) [buf  99%%]  16.0x.\r"
                    % (report, report, fifo[(report - 1) % len(fifo)]))
    code = plan.get("burn_exit", 0)
    if code == 0 and limit < 0:
        count = (written + SECTOR - 1) // SECTOR
        with open(path("sessions.txt"), "a") as file:
            file.write("%d %d\n" % (start, count))
        say("\nFixating...\n")
    return code


def readcd(plan, args):
    first, end = (int(n) for n in next(a for a in args if a.startswith("sectors="))[8:].split("-"))
    with open(path("disc.img"), "rb") as disc:
        disc.seek(first * SECTOR)
        data = disc.read((end - first) * SECTOR)
    data += bytes((end - first) * SECTOR - len(data))
    data = data[:len(data) - plan.get("readcd_short", 0)]
    # Like the real program, it reports on standard error, which must not reach the data.
    sys.stderr.write("end:  %9d\naddr: %9d cnt: %d\n" % (end, end, end - first))
    sys.stderr.flush()
    sys.stdout.buffer.write(data)
    sys.stdout.buffer.flush()
    return plan.get("readcd_exit", 0)


def main():
    program = os.path.basename(sys.argv[0])
    args = sys.argv[1:]
    with open(path("calls.log"), "a") as log:
        log.write(" ".join([program] + args) + "\n")
    plan = scenario()
    if program == "readcd":
        return readcd(plan, args)
    listed = sessions()
    option = args[-1] if args else ""
    if option in plan.get("fail", {}):
        return plan["fail"][option]
    if option == "-toc":
        return toc(listed)
    if option == "-atip":
        return atip(plan)
    if option == "-msinfo":
        if not listed:
            say("cdrecord: Cannot read session offset\n")
            return 255
        say("%d,%d\n" % (listed[-1][0], next_writable(listed)))
        return 0
    if option == "-prcap":
        return prcap(plan, args[0])
    if option == "-eject":
        return 0
    if option == "-":
        return burn(plan, listed)
    say("cdrecord: unknown request\n")
    return 1


sys.exit(main())
