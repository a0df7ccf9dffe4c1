#!/usr/bin/env python3
"""Writes the release archive of the two programs, and its SHA-256 beside it:

    OUT/nuvelto-<version>.zip         (<version> from the programs' version resource)
    OUT/nuvelto-<version>.zip.sha256

release.py --x64 EXE MAP --x86 EXE MAP --libjpeg PREFIX PREFIX --mingw-notice FILE
           --templates DIR --license FILE --commit TEXT --epoch SECONDS --out DIR
           [--signatures DIR [--ca FILE]]

Inside, under the one folder nuvelto-<version>/: README.txt, LICENSE.txt,
THIRD-PARTY-NOTICES.txt, SHA256SUMS.txt, x86/nuvelto.exe, x64/nuvelto.exe.
The notices are taken from the sources that the build used: libjpeg-turbo's
LICENSE.md and the licence section of its README.ijg from the libjpeg-turbo
install each program was linked with (both must hold the same text), the
MinGW-w64 runtime's notice file from its source package. The link maps say
what is in the programs; an input that no notice covers, or a function of
the TurboJPEG API, stops the release.

A program whose signature is in DIR (<sha256 of EXE>.pem) ships signed, with
the signed file's sum; one that does not verify for EXE's bytes against CA
(signatures.py) stops the release.

Text files are UTF-8 with a byte-order mark and CRLF line ends, which every
Notepad from XP on shows right; SHA256SUMS.txt is plain ASCII with CRLF,
which sha256sum -c reads. The archive is the same bytes for the same inputs:
fixed entry order and attributes, no extra fields, every entry dated EPOCH
(UTC; the commit's date).
"""

import argparse
import hashlib
import os
import re
import sys
import tempfile
import time
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
from pe_image import Image, NotPe, version_text  # noqa: E402
from release_notices import (NOTICE_OF_ORIGIN, ReleaseError, libjpeg_notices, linked_origins,  # noqa: E402
                             read_bytes, read_text)
from signatures import SignatureError, attach, signature_file  # noqa: E402

BOM = "\ufeff"
PLACEHOLDER = re.compile(r"@([A-Z0-9_]+)@")


def windows_text(text):
    """TEXT as UTF-8 with a byte-order mark and CRLF line ends, ending in one."""
    lines = text.replace("\r\n", "\n").rstrip("\n").split("\n")
    return (BOM + "\r\n".join(lines) + "\r\n").encode("utf-8")


def fill(template, values, name):
    def value(found):
        key = found.group(1)
        if key not in values:
            raise ReleaseError(f"the template {name} names @{key}@, which the release does not know")
        return values[key]

    return PLACEHOLDER.sub(value, template)


def program_version(exe):
    try:
        numbers = Image(read_bytes(exe, "the program")).file_version()
    except NotPe as error:
        raise ReleaseError(f"{exe}: {error}")
    if numbers is None:
        raise ReleaseError(f"{exe} has no version resource")
    return version_text(numbers)


def zip_entry(name, date_time, data=None, executable=False):
    info = zipfile.ZipInfo(name, date_time)
    # Unix modes for unzip, the DOS directory bit for Windows; nothing else.
    info.create_system = 3
    if data is None:
        info.external_attr = (0o40755 << 16) | 0x10
        info.compress_type = zipfile.ZIP_STORED
    else:
        info.external_attr = (0o100755 if executable else 0o100644) << 16
        info.compress_type = zipfile.ZIP_DEFLATED
    info.extra = b""
    return info, b"" if data is None else data


def sha256(data):
    return hashlib.sha256(data).hexdigest()


def make(args):
    versions = {arch: program_version(exe) for arch, (exe, _) in (("x64", args.x64), ("x86", args.x86))}
    if versions["x64"] != versions["x86"]:
        raise ReleaseError(f"the programs' versions differ: x64 {versions['x64']}, x86 {versions['x86']}")
    version = versions["x64"]
    origins, gcc_versions = linked_origins([args.x64[1], args.x86[1]])
    if len(gcc_versions) > 1:
        raise ReleaseError(f"the programs link the runtimes of different GCC versions: {', '.join(sorted(gcc_versions))}")
    libjpeg_version, libjpeg_license, ijg_legal = libjpeg_notices(args.libjpeg)
    mingw_notice = read_text(args.mingw_notice, "the MinGW-w64 runtime's notice").rstrip()
    mingw_version_file = os.path.join(os.path.dirname(args.mingw_notice), ".version")
    mingw_version = read_text(mingw_version_file, "the MinGW-w64 notice's source version").strip()

    values = {
        "VERSION": version,
        "COMMIT": args.commit,
        "LIBJPEG_TURBO_VERSION": libjpeg_version,
        "LIBJPEG_TURBO_LICENSE": libjpeg_license,
        "IJG_LEGAL_ISSUES": ijg_legal,
        "MINGW_W64_VERSION": mingw_version,
        "MINGW_W64_RUNTIME_NOTICE": mingw_notice,
        "GCC_VERSION": next(iter(gcc_versions), "unknown"),
    }
    texts = {}
    for name in ("README.txt", "THIRD-PARTY-NOTICES.txt"):
        path = os.path.join(args.templates, name)
        texts[name] = windows_text(fill(read_text(path, "the template"), values, path))
    texts["LICENSE.txt"] = windows_text(read_text(args.license, "the project's licence"))
    notices = texts["THIRD-PARTY-NOTICES.txt"].decode("utf-8")
    for kind in sorted(origins - {"own"}):
        if NOTICE_OF_ORIGIN[kind] not in notices:
            raise ReleaseError(f"THIRD-PARTY-NOTICES.txt lacks the notice of {kind} ({NOTICE_OF_ORIGIN[kind]!r})")

    programs, signed = shipped_programs(args)
    summed = [(name, texts[name]) for name in ("README.txt", "LICENSE.txt", "THIRD-PARTY-NOTICES.txt")]
    summed += list(programs.items())
    sums = "".join(f"{sha256(data)}  {name}\r\n" for name, data in summed).encode("ascii")

    folder = f"nuvelto-{version}/"
    # Zip times are local and start in 1980: the epoch's date and time in UTC.
    date_time = time.gmtime(max(args.epoch, 315532800))[:6]
    entries = [zip_entry(folder, date_time)]
    entries += [zip_entry(folder + name, date_time, texts[name])
                for name in ("README.txt", "LICENSE.txt", "THIRD-PARTY-NOTICES.txt")]
    entries.append(zip_entry(folder + "SHA256SUMS.txt", date_time, sums))
    for arch in ("x86", "x64"):
        entries.append(zip_entry(f"{folder}{arch}/", date_time))
        entries.append(zip_entry(f"{folder}{arch}/nuvelto.exe", date_time, programs[f"{arch}/nuvelto.exe"], True))

    os.makedirs(args.out, exist_ok=True)
    archive = os.path.join(args.out, f"nuvelto-{version}.zip")
    partial = archive + ".partial"
    with zipfile.ZipFile(partial, "w") as out:
        for info, data in entries:
            out.writestr(info, data, compresslevel=9)
    with open(partial, "rb") as f:
        archive_sum = sha256(f.read())
    os.replace(partial, archive)
    with open(archive + ".sha256", "w", encoding="ascii", newline="\n") as f:
        f.write(f"{archive_sum}  {os.path.basename(archive)}\n")
    return archive, archive_sum, signed


def shipped_programs(args):
    """The programs as they go into the archive, by name: signed where DIR
    holds a signature for their bytes; and the signatures attached."""
    if args.ca and not os.path.isfile(args.ca):
        raise ReleaseError(f"no certificate file {args.ca} (--ca)")
    programs, signed = {}, []
    with tempfile.TemporaryDirectory() as work:
        for arch, (exe, _) in (("x86", args.x86), ("x64", args.x64)):
            data = read_bytes(exe, "the program")
            signature = signature_file(args.signatures, data) if args.signatures else None
            if signature and os.path.isfile(signature):
                data = attach(exe, data, signature, args.ca, work)
                signed.append(f"{arch}/nuvelto.exe: signed with {signature}")
            programs[f"{arch}/nuvelto.exe"] = data
    return programs, signed


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--x64", nargs=2, metavar=("EXE", "MAP"), required=True)
    parser.add_argument("--x86", nargs=2, metavar=("EXE", "MAP"), required=True)
    parser.add_argument("--libjpeg", nargs="+", metavar="PREFIX", required=True)
    parser.add_argument("--mingw-notice", metavar="FILE", required=True)
    parser.add_argument("--templates", metavar="DIR", required=True)
    parser.add_argument("--license", metavar="FILE", required=True)
    parser.add_argument("--commit", required=True)
    parser.add_argument("--epoch", type=int, required=True)
    parser.add_argument("--out", metavar="DIR", required=True)
    parser.add_argument("--signatures", metavar="DIR")
    parser.add_argument("--ca", metavar="FILE")
    args = parser.parse_args()
    try:
        archive, archive_sum, signed = make(args)
    except (ReleaseError, SignatureError) as error:
        print(f"release.py: {error}", file=sys.stderr)
        return 1
    print("\n".join(signed + [f"{archive_sum}  {archive}"]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
