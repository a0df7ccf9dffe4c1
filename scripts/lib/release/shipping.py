"""The programs as the release archive ships them (release.py): each signed
with the signature that the signatures folder holds for its bytes
(signatures.py), or as it was built.

    shipped_programs(programs, folder, ca, require)
        ({name: bytes}, [one line a program saying whether it ships signed])
        for PROGRAMS [(name, path)]; with REQUIRE, a program without a
        signature that fits it stops the release, naming it
"""

import os
import tempfile

from release_notices import ReleaseError, read_bytes
from signatures import attach, signature_file


def shipped_programs(programs, folder, ca, require):
    if ca and not os.path.isfile(ca):
        raise ReleaseError(f"no certificate file {ca} (--ca)")
    shipped, lines, missing = {}, [], []
    with tempfile.TemporaryDirectory() as work:
        for name, path in programs:
            data = read_bytes(path, "the program")
            signature = signature_file(folder, data) if folder else None
            if signature and os.path.isfile(signature):
                data = attach(path, data, signature, ca, work)
                lines.append(f"{name}: ships signed, with {signature}")
            else:
                why = f"no signature {signature}" if signature else "no signatures folder"
                lines.append(f"{name}: ships unsigned ({why})")
                missing.append(f"{name} ({path}): {why}")
            shipped[name] = data
    if require and missing:
        raise ReleaseError("--require-signatures: no signature fits " + "; ".join(missing)
                           + " (scripts/sign.sh makes them)")
    return shipped, lines
