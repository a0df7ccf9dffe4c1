"""The release's change list, docs/changes.md (release.py): the one place
where the release number is written, in its top entry, and the source of the
archive's CHANGES.txt.

    read_changes(path)   (the release number of the top entry, such as
                         "1.2.0-r3"; the text of CHANGES.txt)

The entries are "## VERSION-rN" headings, newest first, N falling by one
from each to the next, down to r1. The text is the file without its leading
maintainers' note (an HTML comment), its headings underlined as plain text
is: the title with "=", each entry with "-", as wide as a fixed-width font
shows them (a CJK character takes two columns).
"""

import re
import unicodedata

from release_notices import ReleaseError, read_text

ENTRY = re.compile(r"^## (\d+\.\d+\.\d+)-r(\d+)[ \t]*$", re.MULTILINE)
NOTE = re.compile(r"\A\s*<!--.*?-->\s*", re.DOTALL)


def columns(text):
    return sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in text)


def plain_text(markdown):
    lines = []
    for line in markdown.splitlines():
        heading = re.match(r"^(#{1,2}) (.*)$", line)
        if heading:
            lines += [heading.group(2), ("=" if heading.group(1) == "#" else "-") * columns(heading.group(2))]
        else:
            lines.append(line)
    return "\n".join(lines) + "\n"


def read_changes(path):
    markdown = NOTE.sub("", read_text(path, "the change list"), count=1)
    entries = [(found.group(1), int(found.group(2))) for found in ENTRY.finditer(markdown)]
    if not entries:
        raise ReleaseError(f"{path} has no entry '## VERSION-rN'")
    numbers = [number for _, number in entries]
    if numbers != list(range(numbers[0], 0, -1)):
        raise ReleaseError(f"{path}: the entries are r{', r'.join(map(str, numbers))}, not the newest first, "
                           "each one below the one above it, down to r1")
    return f"{entries[0][0]}-r{entries[0][1]}", plain_text(markdown)
