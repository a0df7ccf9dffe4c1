"""What a GNU ld link map (the -Map file written beside each program) shows
was linked into a program, sorted by where it came from, so that the release
carries the notice of everything in it and nothing is linked that no notice
covers.

    inputs(text)            the archives that gave members, and the object
                            files loaded as they are
    origin(path)            "libjpeg-turbo", "mingw-w64", "gcc", "own", or
                            None for an input of no known origin
    gcc_version(path)       the GCC version folder of a GCC runtime input
    turbojpeg_symbols(text) symbols of libjpeg-turbo's TurboJPEG API, whose
                            BSD licence the notices would then have to carry
"""

import os
import re

ARCHIVE_SECTION = "Archive member included to satisfy reference by file (symbol)"
SECTION_AFTER = ("Discarded input sections", "Allocating common symbols", "Memory Configuration")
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
