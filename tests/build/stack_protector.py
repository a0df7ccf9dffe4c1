"""The stack protector of a stripped program (hardening_check.py), read from
the link map that the same link wrote: where __stack_chk_fail is, the object
it comes from (a static library, not an import library), and the calls to
it from the program's own code, counted in the image itself (E8 rel32 calls
from outside libssp's code).
"""

import os
import re
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from link_map import LinkMap  # noqa: E402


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
