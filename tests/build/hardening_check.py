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
import re
import struct
import sys

# The one PE reader and the one link-map reader, shared with the release script.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from link_map import LinkMap  # noqa: E402
from pe_image import (BASE_RELOCATION_DIRECTORY, LOAD_CONFIG_DIRECTORY, MACHINE_AMD64, MACHINE_I386,  # noqa: E402
                      PE32_MAGIC, PE32_PLUS_MAGIC, Image, NotPe, u32)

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
# IMAGE_LOAD_CONFIG_DIRECTORY32: SEHandlerTable and SEHandlerCount.
SE_HANDLER_TABLE_AT, SE_HANDLER_COUNT_AT = 0x40, 0x44
# mov fs:[0], eax (64 A3 disp32) or mov/pop fs:[disp32] with a ModRM that
# names an absolute address (64 89/8F, mod 00, r/m 101), the disp32 being 0.
SEH_CHAIN_WRITE = re.compile(rb"\x64\xa3\x00\x00\x00\x00|\x64[\x89\x8f][\x05\x0d\x15\x1d\x25\x2d\x35\x3d]\x00\x00\x00\x00")


class Unreadable(Exception):
    pass


def stack_protector_fault(image, map_path):
    """None when the stack protector is in place, else the fault's text; and
    a description of what was found."""
    try:
        with open(map_path, encoding="utf-8", errors="replace") as text:
            link_map = LinkMap(text.read())
    except OSError as error:
        raise Unreadable(f"cannot read the link map {map_path}: {error.strerror}")
    text_sections = [s for s in image.sections if s.name == ".text"]
    if link_map.output_text is None or not text_sections:
        raise Unreadable(f"{map_path}: no .text section in the map or the image")
    text = text_sections[0]
    # The map gives the section's size as the linker wrote it to the file.
    expected = (image.image_base + text.address, text.raw_size)
    if link_map.output_text != expected:
        raise Unreadable(
            f"{map_path} is not the map of this image: its .text is at {link_map.output_text[0]:#x}, "
            f"{link_map.output_text[1]:#x} bytes; the image's at {expected[0]:#x}, {expected[1]:#x} bytes"
        )
    # i386 symbols carry the C prefix _ in some maps, not in others.
    found = link_map.symbols.get("__stack_chk_fail") or link_map.symbols.get("___stack_chk_fail")
    if found is None:
        return "stack-protector: __stack_chk_fail is not linked in (built without -fstack-protector-strong?)", ""
    address, (section, start, size, source) = found
    # Statically: from an archive of code (libssp.a; newer mingw-w64 has it
    # in libmingwex.a), not from an import library, which would make the
    # program load libssp-0.dll.
    if re.search(r"\.dll\.a\(", source) or not re.search(r"\.a\(", source):
        return f"stack-protector: __stack_chk_fail comes from {source}, not from a static library", ""
    calls = 0
    for code in image.code_sections():
        base = image.image_base + code.address
        data = code.bytes
        at = data.find(b"\xe8")
        while at != -1 and at + 5 <= len(data):
            caller = base + at
            target = (caller + 5 + struct.unpack_from("<i", data, at + 1)[0]) & 0xFFFFFFFFFFFFFFFF
            if target == address and not start <= caller < start + size:
                calls += 1
            at = data.find(b"\xe8", at + 1)
    if calls == 0:
        return (
            f"stack-protector: nothing outside libssp calls __stack_chk_fail at {address:#x} "
            "(the code was built without -fstack-protector-strong)",
            "",
        )
    sites = f"{calls} call site{'s' if calls != 1 else ''}"
    library = os.path.basename(source)
    return None, f"stack protector: {sites} of __stack_chk_fail from {library}"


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
    seh = ""
    if image.machine == MACHINE_I386:
        if flags & NO_SEH:
            seh = ", NO_SEH"
            for code in image.code_sections():
                match = SEH_CHAIN_WRITE.search(code.bytes)
                if match:
                    problems.append(
                        f"seh: NO_SEH is declared, but {code.name} writes the SEH chain head fs:[0] at "
                        f"{image.image_base + code.address + match.start():#x}"
                    )
                    break
        else:
            table = None
            load_config = image.directory(LOAD_CONFIG_DIRECTORY)
            if load_config:
                config = image.read(load_config[0], SE_HANDLER_COUNT_AT + 4)
                if config and u32(config, 0) >= SE_HANDLER_COUNT_AT + 4 and u32(config, SE_HANDLER_TABLE_AT):
                    table = u32(config, SE_HANDLER_COUNT_AT)
            if table is None:
                problems.append("seh: neither NO_SEH nor a safe-SEH table in the load configuration")
            else:
                seh = f", safe-SEH table of {table} handlers"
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
