#!/usr/bin/env python3
"""release_signed_check.py DIST --maps X64_MAP X86_MAP --libjpeg PREFIX --mingw-notice FILE

Signs copies of DIST's two programs (scripts/sign.sh) with a throwaway
certificate authority and a throwaway time-stamp authority, both made here
with openssl in a temporary folder (signing_authorities.py): the x64 one with
a PKCS#12 file and a time stamp, the x86 one with the same key on a software
PKCS#11 token (softhsm2). Makes the release archive with those signatures
(scripts/release.sh --signatures, --out in that folder) and checks that:

  - sign.sh leaves one <sha256 of the program>.pem per program in the
    signatures folder, nothing else, and the programs as they were; no
    process it starts inherits the password variable; a program written
    again while it signs (a rebuild) leaves a signature that is named by,
    and verifies for, the bytes it read; it refuses a program whose
    signature could not come off again (signing_cases.py);
  - osslsigncode verify, given the throwaway authorities, accepts both
    programs of the archive, and the x64 one's time stamp;
  - with their signatures removed (osslsigncode remove-signature, and
    tools/pe_image.py, which docs/reproducible-builds.md's recipe for Windows
    follows) they are DIST's programs byte for byte;
  - the archive passes every check of build.release (release_check.py);
  - release.sh says of each program, by name, whether it ships signed or
    unsigned;
  - release.sh refuses a signature that does not verify for a program's
    bytes, naming the signature file and writing no archive;
  - a signature named for other bytes is left unused: the archive is the
    one made without signatures, byte for byte;
  - release.sh --require-signatures stops, naming each program without a
    signature and writing no archive, and with both signatures makes the
    signed archive, byte for byte (release_signed_cases.py).

The maps' folders are the build trees, PREFIX's folder the dependencies'
(release.sh --trees, --deps). DIST and signatures/ of the checkout are only
read. Exits 1 naming every fault.
"""

import argparse
import os
import shutil
import sys
import tempfile

from release_signed_cases import (check_signed_archive, release_refusals, required_signatures,
                                  shipping_line_faults, unused_signature)
from signing_authorities import PASSWORD, SOFTHSM_MODULE, Authorities, run
from signing_cases import PROGRAMS, inherited_password, sign_copies, sign_refusals, sign_while_rebuilt

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
# Stands in for a tool that sign.sh starts, directly or through Python: notes
# a process that inherits the password variable, notes each call, and, for
# osslsigncode when asked, writes a program again just before it is signed,
# as a rebuild meanwhile would.
STAND_IN = """#!/bin/sh
[ -z "${{NUVELTO_SIGN_PASSWORD+set}}" ] || echo "{name} $*" >>"{log}.inherited"
echo "{name} $1" >>"{log}.calls"
if [ "{name}" = osslsigncode ] && [ "$1" = sign ] && [ -n "${{NUVELTO_TEST_REBUILD:-}}" ]; then
  cat "$NUVELTO_TEST_REBUILD_WITH" >"$NUVELTO_TEST_REBUILD"
fi
exec "{real}" "$@"
"""


class Checks:
    def __init__(self, args, work):
        self.work = work
        self.faults = []
        self.dist = args.dist
        self.release_args = ["--trees", *(os.path.dirname(path) for path in args.maps),
                             "--deps", os.path.dirname(args.libjpeg)]
        self.check_args = ["--maps", *args.maps, "--libjpeg", args.libjpeg, "--mingw-notice", args.mingw_notice]
        self.built = {}
        for name, path in zip(PROGRAMS, (os.path.join(args.dist, "nuvelto.exe"),
                                         os.path.join(args.dist, "x86", "nuvelto.exe"))):
            with open(path, "rb") as f:
                self.built[name] = f.read()
        self.env = dict(os.environ, NUVELTO_SIGN_PASSWORD=PASSWORD, no_proxy="127.0.0.1", NO_PROXY="127.0.0.1")
        self.env.pop("NUVELTO_SIGNATURE_CA", None)
        self.tool_log = self.path("tools")
        stand_ins = self.path("stand-ins")
        os.makedirs(stand_ins)
        for name in ("osslsigncode", "python3"):
            with open(os.path.join(stand_ins, name), "w") as f:
                f.write(STAND_IN.format(name=name, log=self.tool_log, real=shutil.which(name)))
            os.chmod(os.path.join(stand_ins, name), 0o755)
        self.sign_env = dict(self.env, PATH=stand_ins + os.pathsep + self.env.get("PATH", ""))

    def fault(self, text):
        self.faults.append(text)
        print(f"FAULT: {text}", file=sys.stderr)

    def path(self, *names):
        return os.path.join(self.work, *names)

    def sign(self, programs, *options, env=None):
        """sign.sh, whose osslsigncode and python3 are the stand-ins."""
        return run(["bash", os.path.join(ROOT, "scripts", "sign.sh"), *options, *programs],
                   env=dict(self.sign_env, **(env or {})))

    def release(self, out, signatures, ca, *options):
        """release.sh into OUT with the signatures of the folder SIGNATURES;
        (the run, the archive or None)."""
        shutil.rmtree(out, ignore_errors=True)
        done = run(["bash", os.path.join(ROOT, "scripts", "release.sh"), *self.release_args, "--out", out,
                    "--signatures", signatures, *(["--ca", ca] if ca else []), *options], env=self.env)
        archives = [name for name in os.listdir(out) if name.endswith(".zip")] if os.path.isdir(out) else []
        return done, os.path.join(out, archives[0]) if archives else None


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("dist")
    parser.add_argument("--maps", nargs=2, required=True, metavar=("X64_MAP", "X86_MAP"))
    parser.add_argument("--libjpeg", required=True, metavar="PREFIX")
    parser.add_argument("--mingw-notice", required=True, metavar="FILE")
    args = parser.parse_args(argv)
    for tool in ("openssl", "osslsigncode", "softhsm2-util", SOFTHSM_MODULE):
        if shutil.which(tool) is None and not os.path.isfile(tool):
            print(f"release_signed_check.py: {tool} is missing (scripts/setup.sh installs it)", file=sys.stderr)
            return 1
    with tempfile.TemporaryDirectory(prefix="nuvelto-signed.") as work:
        checks = Checks(args, work)
        authorities = Authorities(checks.path())
        signatures = sign_copies(checks, authorities, authorities.time_stamp_server())
        inherited_password(checks)
        done, archive = checks.release(checks.path("signed"), signatures, authorities.path("roots.pem"))
        if done.returncode != 0 or archive is None:
            print(f"release_signed_check.py: release.sh could not make the signed archive: {done.stderr}",
                  file=sys.stderr)
            return 1
        print(done.stdout.strip())
        for fault in shipping_line_faults(done, "signed"):
            checks.fault(fault)
        shipped = check_signed_archive(checks, authorities, archive)
        sign_refusals(checks, authorities, shipped)
        sign_while_rebuilt(checks, authorities)
        release_refusals(checks, authorities, signatures)
        unused_signature(checks, authorities, signatures)
        required_signatures(checks, authorities, signatures, archive)
    return 1 if checks.faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
