"""What a GNU ld link map (the -Map file written beside each program) says
of the program: what was linked into it, sorted by where it came from, so
that the release carries the notice of everything in it and nothing is
linked that no notice covers (scripts/lib/release/release_notices.py,
tests/build/release_check.py); and where its code and its symbols lie, which
the stripped program no longer says itself (tests/build/hardening_check.py).
The one reader of the maps, beside the one reader of the programs,
pe_image.py.

    inputs(text)            the archives that gave members, and the object
                            files loaded as they are
    origin(path)            "libjpeg-turbo", "mingw-w64", "gcc", "own", or
                            None for an input of no known origin
    gcc_version(path)       the GCC version folder of a GCC runtime input
    turbojpeg_symbols(text) symbols of libjpeg-turbo's TurboJPEG API, whose
                            BSD licence the notices would then have to carry
    LinkMap(text)           the output .text section, and each symbol's
                            address and the input section it is in
"""

import os
import re

ARCHIVE_SECTION = "Archive member included to satisfy reference by file (symbol)"
SECTION_AFTER = ("Discarded input sections", "Allocating common symbols", "Memory Configuration")
# Where the output sections, their input sections and the symbols are listed.
MEMORY_MAP = "Linker script and memory map"
# "/usr/lib/gcc/x86_64-w64-mingw32/12-win32/libgcc.a": GCC's runtime, by version.
GCC_RUNTIME = re.compile(r"^/usr/lib/gcc/(?:x86_64|i686)-w64-mingw32/([^/]+)/[^/]+$")
# "/usr/x86_64-w64-mingw32/lib/libmingwex.a": the MinGW-w64 runtime and the
# system's import libraries, all built from the mingw-w64 sources.
MINGW_RUNTIME = re.compile(r"^/usr/(?:x86_64|i686)-w64-mingw32/lib/[^/]+$")
TURBOJPEG_SYMBOL = re.compile(r"^\s+0x[0-9a-fA-F]+\s+_?(tj[A-Z]\w*)\s*$", re.MULTILINE)


def inputs(text):
    """The paths of what went into the program: each archive that gave a
    member, and each object file loaded on its own (start-up code, the
    program's objects)."""
    found = set()
    lines = text.splitlines()
    in_archives = False
    for line in lines:
        if line.startswith(ARCHIVE_SECTION):
            in_archives = True
            continue
        if line.startswith(SECTION_AFTER):
            in_archives = False
        if in_archives and line and not line[0].isspace():
            found.add(line.split("(", 1)[0])
        elif line.startswith("LOAD "):
            path = line[len("LOAD "):].strip()
            # Archives are listed here whether they gave anything or not.
            if path != "dll stuff" and not path.endswith(".a"):
                found.add(path)
    return {os.path.normpath(path) for path in found}


def origin(path):
    if os.path.basename(path) == "libjpeg.a":
        return "libjpeg-turbo"
    if MINGW_RUNTIME.match(path):
        return "mingw-w64"
    if GCC_RUNTIME.match(path):
        return "gcc"
    # The build tree's own libraries and objects, named relative to it.
    if not os.path.isabs(path):
        return "own"
    return None


def gcc_version(path):
    found = GCC_RUNTIME.match(path)
    return found.group(1) if found else None


def turbojpeg_symbols(text):
    return sorted(set(TURBOJPEG_SYMBOL.findall(text)))


class LinkMap:
    """What the memory map part of a GNU ld map says: the output .text
    section as (address, size), and for each symbol its address and the input
    section it is in, as (name, address, size, object), in symbols."""

    def __init__(self, text):
        self.output_text = None
        self.symbols = {}
        pending_name = None
        current = None
        in_memory_map = False
        for line in text.splitlines():
            if line.startswith(MEMORY_MAP):
                in_memory_map = True
                continue
            if not in_memory_map:
                continue
            match = re.match(r"^(\.\S+)\s+0x([0-9a-fA-F]+)\s+0x([0-9a-fA-F]+)", line)
            if match:
                if match.group(1) == ".text" and self.output_text is None:
                    self.output_text = (int(match.group(2), 16), int(match.group(3), 16))
                current = None
                continue
            # An input section: " .name 0xADDRESS 0xSIZE object", the name
            # alone on its line when it is long.
            match = re.match(r"^ (\S+)\s*$", line)
            if match and not match.group(1).startswith("0x") and not match.group(1).startswith("*"):
                pending_name = match.group(1)
                continue
            match = re.match(r"^ (\S+)?\s+0x([0-9a-fA-F]+)\s+0x([0-9a-fA-F]+)\s+(\S.*)$", line)
            if match and (match.group(1) or pending_name):
                name = match.group(1) or pending_name
                current = (name, int(match.group(2), 16), int(match.group(3), 16), match.group(4).strip())
                pending_name = None
                continue
            pending_name = None
            match = re.match(r"^\s+0x([0-9a-fA-F]+)\s+(\S+)\s*$", line)
            if match and current is not None:
                self.symbols.setdefault(match.group(2), (int(match.group(1), 16), current))
