#!/usr/bin/env python3
"""pe_imports_test.py ARCH EXE...

Shows that the PE reader's import table (tools/pe_image.py, Image.imports),
which import_check.py judges the programs by, is the one the loader reads:

  - on images made here byte by byte, one per row of a table: PE32 and PE32+,
    functions imported by name and by ordinal (whose flag is the top bit of
    a 32-bit or a 64-bit entry), an image without a lookup table (read from
    its address table), one that imports nothing, and tables that point
    outside the file, which must be refused rather than read short;
  - on each EXE, a program that the linker wrote for ARCH (x86_64 or i386):
    the same list of DLLs and functions, in the same order, as the
    architecture's MinGW-w64 `objdump -p` prints, and the same subsystem and
    subsystem version.

Names each difference; exits 1 on one, 77 when objdump is missing (after the
images made here passed).
"""

import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from pe_image import Image, NotPe  # noqa: E402

from import_images import SECTION_AT, build, expected  # noqa: E402

OBJDUMP = {"x86_64": "x86_64-w64-mingw32-objdump", "i386": "i686-w64-mingw32-objdump"}
TWO_DLLS = [("KERNEL32.dll", ["GetTickCount", 17, "ExitProcess"]), ("msvcrt.dll", [0xFFFF, "memcpy"])]
# (label, image, the imports, or None when the reader must refuse the image)
CASES = [
    ("PE32, by name and by ordinal", build(False, TWO_DLLS), expected(TWO_DLLS)),
    ("PE32+, by name and by ordinal", build(True, TWO_DLLS), expected(TWO_DLLS)),
    ("PE32, no lookup table: the address table read", build(False, TWO_DLLS, lookup_table=False),
     expected(TWO_DLLS)),
    ("PE32+, no lookup table: the address table read", build(True, TWO_DLLS, lookup_table=False),
     expected(TWO_DLLS)),
    ("PE32, a DLL with no function", build(False, [("USER32.dll", [])]), []),
    ("PE32+, no import directory", build(True, TWO_DLLS, import_directory=0), []),
    ("PE32, descriptors outside every section", build(False, TWO_DLLS, import_directory=0x9000), None),
    ("PE32+, descriptors cut off by the file's end", build(True, TWO_DLLS)[: SECTION_AT + 30], None),
]


def case_faults():
    faults = []
    for label, data, imports in CASES:
        try:
            image = Image(data)
            found = image.imports()
        except NotPe as error:
            if imports is not None:
                faults.append(f"{label}: refused ({error}), expected {imports}")
            continue
        if imports is None:
            faults.append(f"{label}: read as {found}, expected a refusal")
        elif found != imports:
            faults.append(f"{label}: read as {found}, expected {imports}")
        elif (image.subsystem, image.subsystem_version) != (2, (5, 2)):
            faults.append(f"{label}: subsystem {image.subsystem} {image.subsystem_version}, expected 2 (5, 2)")
    print(f"{len(CASES)} images made here: {len(faults)} fault{'s' if len(faults) != 1 else ''}")
    return faults


def objdump_view(objdump, exe):
    """(imports as [(dll, name or None)], subsystem, subsystem version) as
    objdump -p prints them."""
    text = subprocess.run([objdump, "-p", exe], capture_output=True, text=True, errors="replace", check=True).stdout
    fields = dict(re.findall(r"^(Subsystem|MajorSubsystemVersion|MinorSubsystemVersion)\s+(\S+)", text, re.M))
    found, dll, in_table = [], None, False
    for line in text.splitlines():
        if line.startswith("The Import Tables"):
            in_table = True
            continue
        if in_table and line and not line[0].isspace():
            in_table = False
        if not in_table:
            continue
        match = re.match(r"^\tDLL Name: (.+?)\s*$", line)
        if match:
            dll = match.group(1)
            continue
        # "\tvma  hint  name" for a name, "\tvma  ordinal  <none>" for an ordinal.
        match = re.match(r"^\t[0-9a-fA-F]+\s+([0-9a-fA-F]+)\s+(\S+)", line)
        if dll and match:
            found.append((dll, None if match.group(2) == "<none>" else match.group(2)))
    version = (int(fields["MajorSubsystemVersion"]), int(fields["MinorSubsystemVersion"]))
    return found, int(fields["Subsystem"], 16), version


def program_faults(objdump, exe):
    try:
        with open(exe, "rb") as f:
            image = Image(f.read())
    except (OSError, NotPe) as error:
        return [f"{exe}: cannot be read: {error}"]
    mine = ([(entry.dll, entry.name) for entry in image.imports()], image.subsystem, image.subsystem_version)
    theirs = objdump_view(objdump, exe)
    print(f"{exe}: {len(mine[0])} imports read, objdump lists {len(theirs[0])}")
    faults = []
    if mine[0] != theirs[0]:
        only_mine = [entry for entry in mine[0] if entry not in theirs[0]]
        only_theirs = [entry for entry in theirs[0] if entry not in mine[0]]
        faults.append(f"{exe}: imports differ from objdump's (only read here: {only_mine}; only objdump's: "
                      f"{only_theirs}; or in another order)")
    if mine[1:] != theirs[1:]:
        faults.append(f"{exe}: subsystem {mine[1]} version {mine[2]}, objdump's {theirs[1]} version {theirs[2]}")
    return faults


def main(argv):
    if len(argv) < 3 or argv[1] not in OBJDUMP:
        print(__doc__, file=sys.stderr)
        return 2
    faults = case_faults()
    for fault in faults:
        print(fault)
    if faults:
        return 1
    objdump = OBJDUMP[argv[1]]
    try:
        for exe in argv[2:]:
            faults += program_faults(objdump, exe)
    except FileNotFoundError as error:
        if error.filename == objdump:
            print(f"{objdump} not found: the programs were not compared with it")
            return 77
        raise
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
