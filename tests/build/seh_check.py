"""The seh property of an i386 program (hardening_check.py): NO_SEH, or a
safe-SEH table in the load configuration; and with NO_SEH, no code that
writes the head of the SEH chain (fs:[0]), whose handler the system would
then refuse.
"""

import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from pe_image import LOAD_CONFIG_DIRECTORY, MACHINE_I386, u32  # noqa: E402

# IMAGE_LOAD_CONFIG_DIRECTORY32: SEHandlerTable and SEHandlerCount.
SE_HANDLER_TABLE_AT, SE_HANDLER_COUNT_AT = 0x40, 0x44
# mov fs:[0], eax (64 A3 disp32) or mov/pop fs:[disp32] with a ModRM that
# names an absolute address (64 89/8F, mod 00, r/m 101), the disp32 being 0.
SEH_CHAIN_WRITE = re.compile(rb"\x64\xa3\x00\x00\x00\x00|\x64[\x89\x8f][\x05\x0d\x15\x1d\x25\x2d\x35\x3d]\x00\x00\x00\x00")


def seh_faults(image, no_seh):
    """The seh faults of IMAGE (none for an x86-64 one), NO_SEH telling
    whether its header declares NO_SEH; and what was found, for the summary."""
    problems, seh = [], ""
    if image.machine == MACHINE_I386:
        if no_seh:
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
    return problems, seh
