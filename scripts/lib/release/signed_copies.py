#!/usr/bin/env python3
"""signed_copies.py --x64 EXE --x86 EXE COPY...

For scripts/check-reproducible.sh: each COPY is a program or a release
archive (whose every program is taken), signed or not; each of these
programs, with its signature removed (osslsigncode remove-signature,
signatures.py), must be EXE of its machine (x64 or x86) byte for byte.
Prints one line for each; exits 1 when one differs, or names the COPY that
cannot be read as a program or an archive of programs.
"""

import argparse
import os
import sys
import tempfile
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools"))
from pe_image import MACHINE_AMD64, MACHINE_I386  # noqa: E402
from signatures import SignatureError, image_of, remove_signature, sha256  # noqa: E402

ARCH_OF_MACHINE = {MACHINE_AMD64: "x64", MACHINE_I386: "x86"}


def programs_of(path):
    """[(name, bytes)] of the programs in PATH: a program, or a release archive."""
    if not zipfile.is_zipfile(path):
        with open(path, "rb") as f:
            return [(path, f.read())]
    with zipfile.ZipFile(path) as archive:
        names = [name for name in archive.namelist() if name.endswith(".exe")]
        if not names:
            raise SignatureError(f"{path} holds no program")
        return [(f"{path}:{name}", archive.read(name)) for name in names]


def compare(built, copies, work):
    """Each program of COPIES, without its signature, against BUILT[arch]
    (path, bytes); the number of those that differ."""
    differ = 0
    for copy in copies:
        for name, data in programs_of(copy):
            image = image_of(name, data)
            arch = ARCH_OF_MACHINE.get(image.machine)
            if arch is None:
                raise SignatureError(f"{name} is a program for machine {image.machine:#x}, neither x64 nor x86")
            if image.certificate_table() is None:
                shown, unsigned = "unsigned", data
            else:
                copied = os.path.join(work, "copy.exe")
                with open(copied, "wb") as f:
                    f.write(data)
                shown, unsigned = "signed; its signature removed", remove_signature(copied, work)
                os.remove(copied)
            same = unsigned == built[arch][1]
            differ += not same
            print(f"{name} ({arch}, {shown}): sha256 {sha256(unsigned)}, "
                  f"{'the same as' if same else 'NOT the same as'} {built[arch][0]}")
    return differ


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--x64", required=True, metavar="EXE")
    parser.add_argument("--x86", required=True, metavar="EXE")
    parser.add_argument("copies", nargs="+", metavar="COPY")
    args = parser.parse_args(argv)
    try:
        built = {}
        for arch, path in (("x64", args.x64), ("x86", args.x86)):
            with open(path, "rb") as f:
                built[arch] = (path, f.read())
        with tempfile.TemporaryDirectory() as work:
            return 1 if compare(built, args.copies, work) else 0
    except OSError as error:
        print(f"signed_copies.py: {error.filename}: {error.strerror}", file=sys.stderr)
    except (SignatureError, zipfile.BadZipFile) as error:
        print(f"signed_copies.py: {error}", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
