"""build.release_signed's cases of scripts/sign.sh (release_signed_check.py):
the signatures it keeps, the password it does not hand on, a program written
again while it signs, and the programs it refuses.
"""

import os
import shutil
import sys

from signing_authorities import run

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
SIGNATURES_PY = os.path.join(ROOT, "scripts", "lib", "release", "signatures.py")
sys.path.insert(0, os.path.dirname(SIGNATURES_PY))
from signatures import sha256  # noqa: E402

PROGRAMS = ("x64/nuvelto.exe", "x86/nuvelto.exe")


def sign_copies(checks, authorities, url):
    """Signs copies of both programs into the folder signatures/: the x64
    one with the PKCS#12 file and a time stamp, the x86 one with the token
    and none. The folder."""
    signatures = checks.path("signatures")
    copies = {}
    for name in PROGRAMS:
        copies[name] = checks.path("programs", name)
        os.makedirs(os.path.dirname(copies[name]), exist_ok=True)
        with open(copies[name], "wb") as f:
            f.write(checks.built[name])
    token_env, token = authorities.token()
    for name, options, env in (("x64/nuvelto.exe", ["--pkcs12", authorities.path("signer.p12"), "--timestamp", url], {}),
                               ("x86/nuvelto.exe", token, token_env)):
        done = checks.sign([copies[name]], *options, "--ca", authorities.path("roots.pem"),
                           "--signatures", signatures, env=env)
        if done.returncode != 0:
            raise SystemExit(f"release_signed_check.py: sign.sh failed on {name}: {done.stdout}{done.stderr}")
        print(done.stdout.strip())
    wanted = sorted(sha256(checks.built[name]) + ".pem" for name in PROGRAMS)
    if sorted(os.listdir(signatures)) != wanted:
        checks.fault(f"sign.sh left {sorted(os.listdir(signatures))} in its folder, not {wanted}")
    for name, path in copies.items():
        with open(path, "rb") as f:
            if f.read() != checks.built[name]:
                checks.fault(f"sign.sh changed the program it signed, {path}")
    return signatures


def sign_refusals(checks, authorities, signed):
    """sign.sh refuses a program whose signature would not come off again
    to leave its bytes, naming it, and keeps no signature."""
    x64 = checks.built["x64/nuvelto.exe"]
    cases = (
        # One letter of the DOS stub changed: the checksum is no longer the file's.
        ("a program whose checksum is not its bytes'", x64[:0x4E] + b"t" + x64[0x4F:], "not its bytes'"),
        ("a program cut short of a multiple of 8 bytes", x64[:-4], "not a multiple of 8"),
        ("a program that is signed already", signed["x64/nuvelto.exe"], "signed already"),
    )
    for label, data, named in cases:
        program, folder = checks.path("odd", "nuvelto.exe"), checks.path("odd", "signatures")
        shutil.rmtree(checks.path("odd"), ignore_errors=True)
        os.makedirs(os.path.dirname(program))
        with open(program, "wb") as f:
            f.write(data)
        done = checks.sign([program], "--pkcs12", authorities.path("signer.p12"), "--signatures", folder)
        if done.returncode == 0 or program not in done.stderr or named not in done.stderr:
            checks.fault(f"sign.sh did not refuse {label}, naming it and why ({done.returncode}: {done.stderr.strip()})")
        elif os.path.isdir(folder) and os.listdir(folder):
            checks.fault(f"sign.sh refused {label} but kept {os.listdir(folder)}")
        else:
            print(f"sign.sh refuses {label}: {done.stderr.strip().splitlines()[-1]}")


def inherited_password(checks):
    """No process that sign.sh started (osslsigncode, Python and what Python
    started, all through the stand-ins) had NUVELTO_SIGN_PASSWORD in its
    environment; the stand-ins were called, so they would have seen it."""
    def lines(suffix):
        try:
            with open(checks.tool_log + suffix) as f:
                return f.read().splitlines()
        except FileNotFoundError:
            return []
    calls = lines(".calls")
    if not any(line.startswith("osslsigncode sign") for line in calls) or \
            not any(line.startswith("python3") for line in calls):
        checks.fault(f"sign.sh did not start osslsigncode and python3 from the PATH: {calls}")
    elif lines(".inherited"):
        checks.fault(f"processes that sign.sh started inherited NUVELTO_SIGN_PASSWORD: {lines('.inherited')}")
    else:
        print(f"none of the {len(calls)} processes that sign.sh started inherited NUVELTO_SIGN_PASSWORD")


def sign_while_rebuilt(checks, authorities):
    """The x64 program written again with the x86 one's bytes just before
    osslsigncode signs: the signature kept is named by the bytes sign.sh read
    and verifies for them, not for what the file holds afterwards."""
    folder = checks.path("rebuilt")
    program, other, signatures = (os.path.join(folder, name) for name in ("nuvelto.exe", "other.exe", "signatures"))
    read = os.path.join(folder, "read.exe")
    os.makedirs(folder)
    for path, name in ((program, "x64/nuvelto.exe"), (read, "x64/nuvelto.exe"), (other, "x86/nuvelto.exe")):
        with open(path, "wb") as f:
            f.write(checks.built[name])
    roots = authorities.path("roots.pem")
    done = checks.sign([program], "--pkcs12", authorities.path("signer.p12"), "--ca", roots,
                       "--signatures", signatures,
                       env={"NUVELTO_TEST_REBUILD": program, "NUVELTO_TEST_REBUILD_WITH": other})
    with open(program, "rb") as f:
        if f.read() != checks.built["x86/nuvelto.exe"]:
            checks.fault("the stand-in did not write the program again while sign.sh ran")
            return
    wanted = [sha256(checks.built["x64/nuvelto.exe"]) + ".pem"]
    kept = sorted(os.listdir(signatures)) if os.path.isdir(signatures) else []
    if done.returncode != 0 or kept != wanted:
        checks.fault(f"sign.sh, its program written again meanwhile, kept {kept}, not {wanted} "
                     f"({done.returncode}: {done.stderr.strip()})")
        return
    verify = run([sys.executable, SIGNATURES_PY, "check", read, os.path.join(signatures, wanted[0]), "--ca", roots])
    if verify.returncode != 0:
        checks.fault(f"sign.sh, its program written again meanwhile, kept a signature that does not fit the "
                     f"bytes it is named by: {verify.stderr.strip()}")
    else:
        print("sign.sh signs the bytes it read once: a program written again meanwhile changes nothing")
