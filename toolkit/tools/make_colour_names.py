#!/usr/bin/env python3
"""Writes the named-colour table's colour words and the catalogue lines of its names.

Run by hand when the colour database changes; both outputs are committed:

    toolkit/tools/make_colour_names.py [RGB_TXT]

RGB_TXT defaults to /usr/share/X11/rgb.txt (Debian package x11-common, X11 licence, whose notice
toolkit/core/colour_words-licence.txt keeps). The names without blanks are taken, sorted without
regard to case (the colour lookup bisects them), and given out to the catalogue's slot runs in
order. Table entry 490 is the transparent colour 0, named "None"; to keep 658 entries, one name
that another name duplicates is left out ahead of it, so that "None" falls at 490 in sorted order.

Outputs:
  toolkit/core/colour_words.inc  the colour words, one COLOUR_WORD(word) per table entry
  core/catalogue/messages.txt    the names' lines, between the colour block's marker comments
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
WORDS = ROOT / "toolkit/core/colour_words.inc"
CATALOGUE = ROOT / "core/catalogue/messages.txt"

# Catalogue slot runs of the table's entries, in table order.
SLOT_RUNS = [(163, 178), (327, 350), (536, 566), (655, 714), (962, 968), (976, 1197),
             (1218, 1227), (1258, 1267), (1269, 1273), (1354, 1416), (1547, 1581), (1619, 1626),
             (1716, 1736), (1987, 2025), (2173, 2187), (2311, 2363), (2415, 2434), (2530, 2535),
             (2635, 2641), (2643, 2648)]
ENTRIES = 658
TRANSPARENT_INDEX = 490
TRANSPARENT_NAME = "None"
# Left out to make room for "None": the same colour stays reachable as "gray0" and "black".
DROPPED_NAME = "grey0"

BEGIN = "# Colour names, table entries 0 to 657 in slot-run order (toolkit/tools/make_colour_names.py)."
END = "# End of the colour names."


def read_database(path):
    colours = {}
    for line in pathlib.Path(path).read_text(encoding="ascii").splitlines():
        if line.startswith("!") or not line.strip():
            continue
        match = re.fullmatch(r"\s*(\d+)\s+(\d+)\s+(\d+)\s+(.+?)\s*", line)
        if not match:
            sys.exit(f"{path}: unreadable line: {line!r}")
        red, green, blue, name = match.groups()
        if " " in name:
            continue
        key = name.lower()
        if key in colours:
            sys.exit(f"{path}: {name} appears twice")
        colours[key] = (name, int(red) | int(green) << 8 | int(blue) << 16 | 0xFF000000)
    return colours


def table_of(colours):
    if DROPPED_NAME not in colours or TRANSPARENT_NAME.lower() in colours:
        sys.exit("the colour database's names changed: choose the dropped name again")
    del colours[DROPPED_NAME]
    colours[TRANSPARENT_NAME.lower()] = (TRANSPARENT_NAME, 0)
    # ASCII names: lower case in code-unit order is the catalogue's case-insensitive order.
    table = [colours[key] for key in sorted(colours)]
    if len(table) != ENTRIES or table[TRANSPARENT_INDEX][1] != 0:
        sys.exit(f"{len(table)} names, transparent at {table.index((TRANSPARENT_NAME, 0))}")
    return table


def slots():
    return [slot for first, last in SLOT_RUNS for slot in range(first, last + 1)]


def write_words(table):
    lines = ["// Written by toolkit/tools/make_colour_names.py from x11-common's rgb.txt (X11 licence:",
             "// colour_words-licence.txt). Colour words of the named-colour table, in table order;",
             "// the includer defines COLOUR_WORD."]
    for index, (name, word) in enumerate(table):
        lines.append(f"COLOUR_WORD(0x{word:08X})  // {index} {name}")
    WORDS.write_text("\n".join(lines) + "\n")


def write_catalogue(table):
    text = CATALOGUE.read_text(encoding="utf-8")
    block = [BEGIN, "# Sorted without regard to case: the colour lookup bisects them."]
    block += [f"{slot} {name}" for slot, (name, _) in zip(slots(), table)]
    block.append(END)
    block = "\n".join(block) + "\n"
    start, end = text.find(BEGIN), text.find(END)
    if start < 0:
        text = text.rstrip("\n") + "\n\n" + block
    else:
        text = text[:start] + block + text[end + len(END) + 1:]
    CATALOGUE.write_text(text, encoding="utf-8")


def main():
    database = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/X11/rgb.txt"
    if len(slots()) != ENTRIES:
        sys.exit("the slot runs do not hold the table")
    table = table_of(read_database(database))
    write_words(table)
    write_catalogue(table)


if __name__ == "__main__":
    main()
