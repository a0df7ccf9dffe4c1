#!/usr/bin/env python3
"""Writes the release archive of the two programs, and its SHA-256 beside it:

    OUT/nuvelto-<release>.zip         (<release>, such as 1.2.0-r3: the top
    OUT/nuvelto-<release>.zip.sha256   entry of the change list FILE)

release.py --x64 EXE MAP --x86 EXE MAP --libjpeg PREFIX PREFIX --mingw-notice FILE
           --templates DIR --changes FILE --license FILE --commit TEXT
           --epoch SECONDS --out DIR [--signatures DIR [--ca FILE]]
           [--require-signatures]

Inside, under the one folder nuvelto-<release>/: README.txt, CHANGES.txt,
LICENSE.txt, THIRD-PARTY-NOTICES.txt, SHA256SUMS.txt, x86/nuvelto.exe,
x64/nuvelto.exe. The release number is the change list's (changes.py), and
its version part must be the programs' (their version resource, 1.2.0.0 for
1.2.0-rN), which the read-me names beside it. CHANGES.txt is the change list
as plain text.
The notices are taken from the sources that the build used: libjpeg-turbo's
LICENSE.md and the licence section of its README.ijg from the libjpeg-turbo
install each program was linked with (both must hold the same text), the
MinGW-w64 runtime's notice file from its source package. The link maps say
what is in the programs; an input that no notice covers, or a function of
the TurboJPEG API, stops the release.

A program whose signature is in DIR (<sha256 of EXE>.pem) ships signed, with
the signed file's sum; one that does not verify for EXE's bytes against CA
(signatures.py) stops the release. One line a program says whether it ships
signed; with --require-signatures, a program without a signature stops the
release, named, before anything is written.

Text files are UTF-8 with a byte-order mark and CRLF line ends, which every
Notepad from XP on shows right; SHA256SUMS.txt is plain ASCII with CRLF,
which sha256sum -c reads. The archive is the same bytes for the same inputs
(release_archive.py); an archive of another release in OUT is removed.
"""

import argparse
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools"))
from changes import read_changes  # noqa: E402
from pe_image import Image, NotPe  # noqa: E402
from release_archive import sha256, windows_text, write_archive  # noqa: E402
from release_notices import (NOTICE_OF_ORIGIN, ReleaseError, libjpeg_notices, linked_origins,  # noqa: E402
                             read_bytes, read_text)
from shipping import shipped_programs  # noqa: E402
from signatures import SignatureError  # noqa: E402

PLACEHOLDER = re.compile(r"@([A-Z0-9_]+)@")
TEXTS = ("README.txt", "CHANGES.txt", "LICENSE.txt", "THIRD-PARTY-NOTICES.txt")


def fill(template, values, name):
    def value(found):
        key = found.group(1)
        if key not in values:
            raise ReleaseError(f"the template {name} names @{key}@, which the release does not know")
        return values[key]

    return PLACEHOLDER.sub(value, template)


def program_version(exe):
    """EXE's version resource, all four numbers: (1, 2, 0, 0)."""
    try:
        numbers = Image(read_bytes(exe, "the program")).file_version()
    except NotPe as error:
        raise ReleaseError(f"{exe}: {error}")
    if numbers is None:
        raise ReleaseError(f"{exe} has no version resource")
    return tuple(numbers)


def make(args):
    versions = {arch: program_version(exe) for arch, (exe, _) in (("x64", args.x64), ("x86", args.x86))}
    if versions["x64"] != versions["x86"]:
        raise ReleaseError(f"the programs' versions differ: x64 {versions['x64']}, x86 {versions['x86']}")
    numbers = versions["x64"]
    release, changes = read_changes(args.changes)
    base = ".".join(map(str, numbers[:3]))
    if not release.startswith(base + "-r"):
        raise ReleaseError(f"the top entry of {args.changes} is {release}, not a release of the programs' version "
                           f"{'.'.join(map(str, numbers))} ({base}-rN)")
    origins, gcc_versions = linked_origins([args.x64[1], args.x86[1]])
    if len(gcc_versions) > 1:
        raise ReleaseError(f"the programs link the runtimes of different GCC versions: {', '.join(sorted(gcc_versions))}")
    libjpeg_version, libjpeg_license, ijg_legal = libjpeg_notices(args.libjpeg)
    mingw_notice = read_text(args.mingw_notice, "the MinGW-w64 runtime's notice").rstrip()
    mingw_version_file = os.path.join(os.path.dirname(args.mingw_notice), ".version")
    mingw_version = read_text(mingw_version_file, "the MinGW-w64 notice's source version").strip()

    values = {
        "RELEASE": release,
        "VERSION": ".".join(map(str, numbers)),
        "COMMIT": args.commit,
        "LIBJPEG_TURBO_VERSION": libjpeg_version,
        "LIBJPEG_TURBO_LICENSE": libjpeg_license,
        "IJG_LEGAL_ISSUES": ijg_legal,
        "MINGW_W64_VERSION": mingw_version,
        "MINGW_W64_RUNTIME_NOTICE": mingw_notice,
        "GCC_VERSION": next(iter(gcc_versions), "unknown"),
    }
    texts = {"CHANGES.txt": windows_text(changes)}
    for name in ("README.txt", "THIRD-PARTY-NOTICES.txt"):
        path = os.path.join(args.templates, name)
        texts[name] = windows_text(fill(read_text(path, "the template"), values, path))
    texts["LICENSE.txt"] = windows_text(read_text(args.license, "the project's licence"))
    notices = texts["THIRD-PARTY-NOTICES.txt"].decode("utf-8")
    for kind in sorted(origins - {"own"}):
        if NOTICE_OF_ORIGIN[kind] not in notices:
            raise ReleaseError(f"THIRD-PARTY-NOTICES.txt lacks the notice of {kind} ({NOTICE_OF_ORIGIN[kind]!r})")

    programs, shipping = shipped_programs([(f"{arch}/nuvelto.exe", exe) for arch, (exe, _) in
                                           (("x86", args.x86), ("x64", args.x64))],
                                          args.signatures, args.ca, args.require_signatures)
    summed = [(name, texts[name]) for name in TEXTS] + list(programs.items())
    sums = "".join(f"{sha256(data)}  {name}\r\n" for name, data in summed).encode("ascii")
    archive, archive_sum, removed = write_archive(args.out, f"nuvelto-{release}", [(name, texts[name]) for name in TEXTS],
                                                  sums, programs, args.epoch)
    return [*shipping, *(f"{path}: removed, an archive of another release" for path in removed),
            f"{archive_sum}  {archive}"]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--x64", nargs=2, metavar=("EXE", "MAP"), required=True)
    parser.add_argument("--x86", nargs=2, metavar=("EXE", "MAP"), required=True)
    parser.add_argument("--libjpeg", nargs="+", metavar="PREFIX", required=True)
    parser.add_argument("--mingw-notice", metavar="FILE", required=True)
    parser.add_argument("--templates", metavar="DIR", required=True)
    parser.add_argument("--changes", metavar="FILE", required=True)
    parser.add_argument("--license", metavar="FILE", required=True)
    parser.add_argument("--commit", required=True)
    parser.add_argument("--epoch", type=int, required=True)
    parser.add_argument("--out", metavar="DIR", required=True)
    parser.add_argument("--signatures", metavar="DIR")
    parser.add_argument("--ca", metavar="FILE")
    parser.add_argument("--require-signatures", action="store_true")
    args = parser.parse_args()
    try:
        lines = make(args)
    except (ReleaseError, SignatureError) as error:
        print(f"release.py: {error}", file=sys.stderr)
        return 1
    print("\n".join(lines))
    return 0


if __name__ == "__main__":
    sys.exit(main())
