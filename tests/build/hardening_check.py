#!/usr/bin/env python3
"""hardening_check.py [--map MAP] EXE
   hardening_check.py --must-refuse PROPERTY [--map MAP] EXE
   hardening_check.py --refuse-listed LIST

Checks that EXE, a PE32 (i386) or PE32+ (x86-64) Windows program, carries the
hardening that the compiler and linker can give it. Each property has a name
that the faults start with:

  dynamic-base           DllCharacteristics DYNAMIC_BASE (ASLR);
  relocations            a base relocation table, and the COFF header does
                         not say that relocations were stripped: without it
                         the loader cannot move the image, whatever the flag;
  nx                     NX_COMPAT (data execution prevention);
  high-entropy-va        HIGH_ENTROPY_VA (x86-64 only: ASLR over the whole
                         64-bit address space);
  terminal-server-aware  TERMINAL_SERVER_AWARE: on a Remote Desktop server
                         Windows runs the program without the compatibility
                         mode that gives it a private Windows folder;
  seh                    (i386 only) NO_SEH, or a safe-SEH table in the load
                         configuration; and with NO_SEH, no code that writes
                         the head of the SEH chain (fs:[0]), whose handler the
                         system would then refuse;
  no-writable-code       no section both writable and executable;
  stack-protector        the stack protector's failure routine, linked
                         statically (libssp.a, not libssp-0.dll), is called
                         from the program's own code.

The stripped program has no symbols left, so the last property is read from
the link map that the same link wrote (MAP; by default EXE with .map for its
extension): it gives the address of __stack_chk_fail and the object it comes
from, and its .text must be the image's. The calls to that address are then
counted in the image itself (E8 rel32 calls from outside libssp's code).

Prints what it found, then one line per fault; exits 1 on a fault, 2 when
the file or the map cannot be read.

--must-refuse PROPERTY passes when the check fails on EXE and one of its
faults is PROPERTY: run on a program built without that property, it shows
the check catches its absence. --refuse-listed LIST does the same for each
line "PROGRAM PROPERTY" of LIST (programs relative to LIST's folder) and
fails on an empty list.
"""

import os
import sys

# The one PE reader, shared with the release script; the link map is read in
# stack_protector.py.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from pe_image import (BASE_RELOCATION_DIRECTORY, MACHINE_AMD64, MACHINE_I386, PE32_MAGIC,  # noqa: E402
                      PE32_PLUS_MAGIC, Image, NotPe)
from seh_check import seh_faults  # noqa: E402
from stack_protector import Unreadable, stack_protector_fault  # noqa: E402

PROPERTIES = (
    "dynamic-base",
    "relocations",
    "nx",
    "high-entropy-va",
    "terminal-server-aware",
    "seh",
    "no-writable-code",
    "stack-protector",
)

RELOCS_STRIPPED = 0x0001
HIGH_ENTROPY_VA, DYNAMIC_BASE, NX_COMPAT, NO_SEH, TERMINAL_SERVER_AWARE = 0x20, 0x40, 0x100, 0x400, 0x8000


def faults(image, map_path):
    problems = []
    flags = image.dll_characteristics
    if image.machine == MACHINE_AMD64 and image.magic == PE32_PLUS_MAGIC:
        machine = "x86-64 PE32+"
    elif image.machine == MACHINE_I386 and image.magic == PE32_MAGIC:
        machine = "i386 PE32"
    else:
        raise Unreadable(f"machine {image.machine:#x} with optional header magic {image.magic:#x}: neither i386 nor x86-64")

    if not flags & DYNAMIC_BASE:
        problems.append("dynamic-base: DYNAMIC_BASE is not set (the image is always loaded at its preferred base)")
    relocations = image.directory(BASE_RELOCATION_DIRECTORY)
    if not relocations:
        problems.append("relocations: no base relocation table (the loader cannot move the image)")
    if image.file_characteristics & RELOCS_STRIPPED:
        problems.append("relocations: the COFF header says that relocations were stripped")
    if not flags & NX_COMPAT:
        problems.append("nx: NX_COMPAT is not set")
    if image.machine == MACHINE_AMD64 and not flags & HIGH_ENTROPY_VA:
        problems.append("high-entropy-va: HIGH_ENTROPY_VA is not set")
    if not flags & TERMINAL_SERVER_AWARE:
        problems.append("terminal-server-aware: TERMINAL_SERVER_AWARE is not set")
    seh_problems, seh = seh_faults(image, flags & NO_SEH)
    problems += seh_problems
    for section in image.sections:
        if section.writable() and section.executable():
            problems.append(f"no-writable-code: section {section.name} is both writable and executable")

    protector_fault, protector = stack_protector_fault(image, map_path)
    if protector_fault:
        problems.append(protector_fault)

    print(
        f"{machine}, DllCharacteristics {flags:#06x}{seh}, base relocation table of "
        f"{relocations[1] if relocations else 0} bytes, {len(image.sections)} sections"
        + (f", {protector}" if protector else "")
    )
    return problems


def check(exe, map_path):
    """The faults of EXE; raises Unreadable."""
    try:
        with open(exe, "rb") as f:
            image = Image(f.read())
    except OSError as error:
        raise Unreadable(f"cannot read {exe}: {error.strerror}")
    except NotPe as error:
        raise Unreadable(f"{exe}: {error}")
    print(f"{exe}: ", end="")
    return faults(image, map_path)


def default_map(exe):
    return os.path.splitext(exe)[0] + ".map"


def refuses(exe, property, map_path=None):
    """True when the check fails on EXE naming PROPERTY."""
    problems = check(exe, map_path or default_map(exe))
    for problem in problems:
        print(f"  {problem}")
    if any(problem.startswith(property + ":") for problem in problems):
        print(f"  the check refuses {os.path.basename(exe)} for {property}, as it must")
        return True
    print(f"  the check did not refuse {os.path.basename(exe)} for {property}")
    return False


def main(argv):
    args = argv[1:]
    if len(args) == 2 and args[0] == "--refuse-listed":
        listed = args[1]
        try:
            with open(listed) as text:
                lines = [line.split() for line in text if line.strip()]
        except OSError as error:
            print(f"cannot read {listed}: {error.strerror}", file=sys.stderr)
            return 2
        if not lines or any(len(line) != 2 or line[1] not in PROPERTIES for line in lines):
            print(f"{listed}: expected lines 'PROGRAM PROPERTY', PROPERTY one of {', '.join(PROPERTIES)}")
            return 1
        folder = os.path.dirname(listed)
        try:
            refused = [refuses(os.path.join(folder, program), property) for program, property in lines]
        except Unreadable as error:
            print(error, file=sys.stderr)
            return 2
        return 0 if all(refused) else 1

    refuse = None
    if len(args) >= 2 and args[0] == "--must-refuse":
        refuse = args[1]
        args = args[2:]
        if refuse not in PROPERTIES:
            print(f"unknown property {refuse}; one of {', '.join(PROPERTIES)}", file=sys.stderr)
            return 2
    map_path = None
    if len(args) >= 2 and args[0] == "--map":
        map_path = args[1]
        args = args[2:]
    if len(args) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    exe = args[0]
    try:
        if refuse is not None:
            return 0 if refuses(exe, refuse, map_path) else 1
        problems = check(exe, map_path or default_map(exe))
    except Unreadable as error:
        print(error, file=sys.stderr)
        return 2
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
