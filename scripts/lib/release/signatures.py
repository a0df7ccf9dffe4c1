#!/usr/bin/env python3
"""The programs' detached Authenticode signatures (signatures/ of the
checkout; signatures/README.md), with osslsigncode:

    signature_file(folder, data)    FOLDER/<sha256 of DATA>.pem: the one
                                    signature that fits a program's bytes
    signable_fault(path, data)      why a program cannot be signed so that
                                    taking the signature off again gives back
                                    its bytes, or None
    attach(program, data, signature, ca, work)
                                    the program signed with SIGNATURE, after
                                    checking that the signature verifies for
                                    its bytes and comes off again
    remove_signature(path, work)    a signed program's bytes without the
                                    signature (osslsigncode remove-signature)

"Verifies for its bytes" means: the Authenticode message digest in the
signature is the program's own (always; a signature made for other bytes is
refused), the signer's certificate chain leads to a certificate of CA (a
file of PEM certificates; without it, the system's store, where the
maintainer's real certificate authority is), and a time stamp, where the
signature has one, verifies against CA too.

    signatures.py check PROGRAM SIGNATURE [--ca FILE] [--name NAME]
                              scripts/sign.sh, before it keeps a signature
    signatures.py target FOLDER PROGRAM [--name NAME]
                              scripts/sign.sh: prints FOLDER/<sha256>.pem,
                              where PROGRAM's signature goes; exits 1 naming
                              PROGRAM when it cannot be signed

NAME is what the messages call PROGRAM (sign.sh reads a copy of each program
and names the program it copied).
"""

import argparse
import hashlib
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools"))
from pe_image import Image, NotPe  # noqa: E402


class SignatureError(Exception):
    pass


def sha256(data):
    return hashlib.sha256(data).hexdigest()


def signature_file(folder, data):
    return os.path.join(folder, sha256(data) + ".pem")


def osslsigncode(*args):
    """Runs osslsigncode; (exit code, its output, stdout and stderr in one)."""
    try:
        done = subprocess.run(["osslsigncode", *args], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              stdin=subprocess.DEVNULL, text=True, errors="replace")
    except FileNotFoundError:
        raise SignatureError("osslsigncode is missing (scripts/setup.sh installs it)")
    return done.returncode, done.stdout


def image_of(path, data):
    try:
        return Image(data)
    except NotPe as error:
        raise SignatureError(f"{path} is no PE image: {error}")


def signable_fault(path, data):
    """Why signing PATH (holding DATA) and taking the signature off again
    would not give back DATA, or None. A signer pads the file to a multiple of
    8 bytes and writes its checksum, which taking the signature off cannot
    undo unless the file had that length and the right checksum."""
    image = image_of(path, data)
    if image.certificate_table() is not None:
        return f"{path} is signed already: a signature is made for the unsigned program"
    if len(data) % 8:
        return f"{path} is {len(data)} bytes long, not a multiple of 8: signing would pad it for good"
    if image.checksum != image.computed_checksum():
        return (f"{path} has the checksum {image.checksum:#010x}, not its bytes' {image.computed_checksum():#010x}: "
                "signing would write the right one for good")
    return None


def remove_signature(path, work):
    """PATH's bytes with its signature removed by osslsigncode."""
    out = os.path.join(work, os.path.basename(path) + ".unsigned")
    if os.path.exists(out):
        os.remove(out)  # osslsigncode writes no file that is there already
    code, output = osslsigncode("remove-signature", "-in", path, "-out", out)
    if code != 0:
        raise SignatureError(f"osslsigncode cannot remove the signature of {path}: {last_lines(output)}")
    with open(out, "rb") as f:
        return f.read()


def last_lines(output, count=3):
    lines = [line.strip() for line in output.splitlines() if line.strip()]
    return " / ".join(lines[-count:])


def why_refused(output, ca):
    """What osslsigncode's output says is wrong with a signature."""
    lines = output.splitlines()
    trust = f"the certificates of {ca}" if ca else "the system's certificate store"
    if any(line.startswith("Unable to extract valid signature") for line in lines):
        return "it is no readable PKCS#7 signature in PEM form"
    if any("message digest" in line and "MISMATCH" in line for line in lines):
        return "its message digest is not that of these bytes (a signature made for other bytes)"
    errors = [line.split("Verify error:", 1)[1].strip() for line in lines if "Verify error:" in line]
    if errors:
        return f"its certificate chain does not verify against {trust}: {errors[0]}"
    return f"osslsigncode refuses it: {last_lines(output)}"


def attach(program, data, signature, ca, work):
    """DATA, the bytes of PROGRAM, signed with the detached SIGNATURE (a file),
    checked as the module's header says; SignatureError names SIGNATURE when
    it does not verify for these bytes."""
    if not os.path.isfile(signature):
        raise SignatureError(f"no signature {signature}")
    fault = signable_fault(program, data)
    if fault:
        raise SignatureError(fault)
    unsigned = os.path.join(work, "unsigned.exe")
    signed = os.path.join(work, "signed.exe")
    for path in (unsigned, signed):
        if os.path.exists(path):
            os.remove(path)
    with open(unsigned, "wb") as f:
        f.write(data)
    trust = ["-CAfile", ca, "-TSA-CAfile", ca] if ca else []
    code, output = osslsigncode("attach-signature", "-sigin", signature, *trust, "-in", unsigned, "-out", signed)
    if code != 0:
        raise SignatureError(f"{signature} does not verify for the bytes of {program}: {why_refused(output, ca)}")
    # osslsigncode takes a time stamp that does not verify for no time stamp,
    # says so and goes on; a release refuses it.
    if "Timestamp Server Signature verification: failed" in output:
        trust = f"the certificates of {ca}" if ca else "the system's certificate store"
        raise SignatureError(f"{signature} does not verify for the bytes of {program}: "
                             f"its time stamp does not verify against {trust}")
    with open(signed, "rb") as f:
        result = f.read()
    if remove_signature(signed, work) != data:
        raise SignatureError(f"{program} signed with {signature}: removing the signature does not give back the "
                             "program's bytes")
    return result


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    commands = parser.add_subparsers(dest="command", required=True)
    check = commands.add_parser("check")
    check.add_argument("program")
    check.add_argument("signature")
    check.add_argument("--ca", metavar="FILE")
    target = commands.add_parser("target")
    target.add_argument("folder")
    target.add_argument("program")
    for command in (check, target):
        command.add_argument("--name", help="what the messages call PROGRAM")
    args = parser.parse_args(argv)
    name = args.name or args.program
    try:
        with open(args.program, "rb") as f:
            data = f.read()
        if args.command == "check":
            with tempfile.TemporaryDirectory() as work:
                attach(name, data, args.signature, args.ca, work)
            print(f"{args.signature}: verifies for {name}, and comes off again leaving its bytes")
        else:
            fault = signable_fault(name, data)
            if fault:
                raise SignatureError(fault)
            print(signature_file(args.folder, data))
    except OSError as error:
        print(f"signatures.py: {error.filename}: {error.strerror}", file=sys.stderr)
        return 1
    except SignatureError as error:
        print(f"signatures.py: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
