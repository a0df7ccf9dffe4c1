#!/usr/bin/env python3
"""import_check.py ARCH EXE EXPORTS
   import_check.py --must-refuse DLL!NAME ARCH EXE EXPORTS

Checks that EXE starts on the oldest Windows of its architecture ARCH, whose
loader refuses a program before it runs when one of its imports is missing:

  ARCH      machine, image        subsystem   oldest system
  x86_64    x86-64, PE32+         5.02        Windows XP x64 / Server 2003 x64 (NT 5.2)
  i386      i386, PE32            5.01        Windows XP SP3 (NT 5.1)

  - the machine type and image kind are ARCH's;
  - the subsystem is the Windows GUI and its version ARCH's, so that no
    later system is asked for;
  - every imported DLL is one of the KnownDLLs kernel32, user32, gdi32,
    advapi32 and msvcrt, which Windows loads from the system folder only:
    any other DLL it would look for beside the program first, where anyone
    who can put a file there can plant one;
  - every imported DLL is one of the system DLLs that EXPORTS/ARCH holds a
    list of (<dll>.txt, one exported name a line), and every function
    imported by name is in its DLL's list.

The headers and the import table are read from the file's bytes by the
one PE reader, tools/pe_image.py. Prints what it found, one line for each
fault naming the DLL and the function; exits 1 on a fault, 2 when the file
cannot be read or is no PE image, or its import table is not in the file.

With --must-refuse the check is run on a program that imports DLL!NAME,
which the oldest system lacks: it passes when the check fails and names
exactly that import, so the check itself is shown to catch a newer function.
With --must-refuse DLL (no function) it must name DLL as no KnownDLL.
"""

import os
import sys

# The one PE reader, shared with the other build checks and the release script.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from pe_image import MACHINE_AMD64, MACHINE_I386, PE32_MAGIC, PE32_PLUS_MAGIC, Image, NotPe  # noqa: E402

GUI_SUBSYSTEM = 2


class Arch:
    def __init__(self, machine, magic, subsystem_version, system):
        self.machine = machine
        self.magic = magic
        self.subsystem_version = subsystem_version
        self.system = system


ARCHES = {
    "x86_64": Arch(MACHINE_AMD64, PE32_PLUS_MAGIC, (5, 2), "NT 5.2"),
    "i386": Arch(MACHINE_I386, PE32_MAGIC, (5, 1), "NT 5.1"),
}
MACHINE_NAMES = {MACHINE_AMD64: "x86-64", MACHINE_I386: "i386"}
IMAGE_KINDS = {PE32_PLUS_MAGIC: "PE32+", PE32_MAGIC: "PE32"}
KNOWN_DLLS = ("kernel32.dll", "user32.dll", "gdi32.dll", "advapi32.dll", "msvcrt.dll")


class Unreadable(Exception):
    pass


def kind(machine, magic):
    """"x86-64, PE32+", say; the numbers where they are neither i386 nor x86-64."""
    return (f"{MACHINE_NAMES.get(machine, f'machine {machine:#x}')}, "
            f"{IMAGE_KINDS.get(magic, f'optional header magic {magic:#x}')}")


def read_image(exe):
    try:
        with open(exe, "rb") as f:
            return Image(f.read())
    except OSError as error:
        raise Unreadable(f"cannot read {exe}: {error.strerror}")
    except NotPe as error:
        raise Unreadable(f"{exe}: {error}")


def known_dll_fault():
    names = ", ".join(name.removesuffix(".dll") for name in KNOWN_DLLS)
    return f"not one of the KnownDLLs ({names}): Windows looks for it beside the program first"


def faults(exe, arch, lists):
    image = read_image(exe)
    problems = []
    found = kind(image.machine, image.magic)
    if (image.machine, image.magic) != (arch.machine, arch.magic):
        problems.append(f"machine: {found}, not {kind(arch.machine, arch.magic)}")
    if image.subsystem != GUI_SUBSYSTEM:
        problems.append(f"subsystem: {image.subsystem}, not the Windows GUI ({GUI_SUBSYSTEM})")
    version = image.subsystem_version
    if version != arch.subsystem_version:
        problems.append("subsystem version: %d.%02d, not %d.%02d" % (version + arch.subsystem_version))

    try:
        table = [(entry.dll, entry.name) for entry in image.imports()]
    except NotPe as error:
        raise Unreadable(f"{exe}: {error}")
    if not table:
        problems.append("no import table found")
    exported = {}
    for dll, name in table:
        key = dll.lower()
        if key not in exported:
            if key not in KNOWN_DLLS:
                problems.append(f"{dll}: {known_dll_fault()}")
            path = os.path.join(lists, key.removesuffix(".dll") + ".txt")
            if os.path.isfile(path):
                with open(path) as names:
                    exported[key] = set(line.strip() for line in names if line.strip())
            else:
                exported[key] = None
                problems.append(f"{dll}: not a system DLL of {arch.system} (no list in {lists})")
        if name is not None and exported[key] is not None and name not in exported[key]:
            problems.append(f"{dll}: {name} is not exported by {arch.system}")
    dlls = sorted(set(dll for dll, _ in table))
    print(f"{exe}: {len(table)} imports from {len(dlls)} DLLs ({', '.join(dlls)}), "
          f"subsystem version {version[0]}.{version[1]:02d}, {found}")
    return problems


def main(argv):
    refuse = None
    if len(argv) == 6 and argv[1] == "--must-refuse":
        refuse = argv[2]
        argv = argv[:1] + argv[3:]
    if len(argv) != 4 or argv[1] not in ARCHES:
        print(__doc__, file=sys.stderr)
        return 2
    arch, exe = ARCHES[argv[1]], argv[2]
    lists = os.path.join(argv[3], argv[1])
    if not os.path.isdir(lists):
        print(f"no export lists in {lists}", file=sys.stderr)
        return 2
    try:
        problems = faults(exe, arch, lists)
    except Unreadable as error:
        print(error, file=sys.stderr)
        return 2
    for problem in problems:
        print(problem)
    if refuse is None:
        return 1 if problems else 0
    if "!" in refuse:
        dll, name = refuse.split("!", 1)
        expected = f"{dll}: {name} is not exported by {arch.system}"
    else:
        expected = f"{refuse}: {known_dll_fault()}"
    if any(problem.lower() == expected.lower() for problem in problems):
        print(f"the check refuses {refuse}, as it must")
        return 0
    print(f"the check did not refuse {refuse}")
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
