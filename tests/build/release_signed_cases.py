"""build.release_signed's cases of scripts/release.sh (release_signed_check.py):
the signed archive, the line it prints for each program, the signatures it
refuses or leaves unused, and --require-signatures.
"""

import os
import shutil
import sys
import zipfile

from signing_authorities import run
from signing_cases import PROGRAMS, sha256

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
from pe_image import Image  # noqa: E402


def shipping_line_faults(done, state, programs=PROGRAMS):
    """Why release.sh's output DONE lacks, for each of PROGRAMS, the line
    that names it and says it ships STATE (signed or unsigned)."""
    lines = done.stdout.splitlines()
    return [f"release.sh printed no line '{name}: ships {state}': {lines}" for name in programs
            if not any(line.startswith(f"{name}: ships {state}") for line in lines)]


def shipped_programs(archive):
    with zipfile.ZipFile(archive) as z:
        folder = z.infolist()[0].filename
        return {name: z.read(folder + name) for name in PROGRAMS}


def check_signed_archive(checks, authorities, archive):
    """The programs of ARCHIVE verify, and are DIST's without their signatures."""
    shipped = shipped_programs(archive)
    for name, data in shipped.items():
        path = checks.path("unpacked", name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
        roots = authorities.path("roots.pem")
        verify = run(["osslsigncode", "verify", "-CAfile", roots, "-TSA-CAfile", roots, "-in", path])
        lines = [line.strip() for line in verify.stdout.splitlines()]
        if verify.returncode != 0 or "Signature verification: ok" not in lines:
            checks.fault(f"osslsigncode verify does not accept the archive's {name}: {verify.stdout}{verify.stderr}")
        elif name.startswith("x64") and "Timestamp Server Signature verification: ok" not in lines:
            checks.fault(f"osslsigncode verify finds no time stamp that verifies in the archive's {name}")
        else:
            print(f"osslsigncode verify accepts the archive's {name}"
                  + (", time stamp included" if name.startswith("x64") else ""))
        unsigned = checks.path("unpacked", name + ".unsigned")
        removed = run(["osslsigncode", "remove-signature", "-in", path, "-out", unsigned])
        if removed.returncode != 0:
            checks.fault(f"osslsigncode cannot remove the signature of the archive's {name}: {removed.stdout}")
            continue
        with open(unsigned, "rb") as f:
            by_osslsigncode = f.read()
        by_pe_image = Image(data).without_signature()
        for tool, result in (("osslsigncode", by_osslsigncode), ("pe_image", by_pe_image)):
            if result != checks.built[name]:
                checks.fault(f"the archive's {name} with its signature removed by {tool} is not DIST's "
                             f"(sha256 {sha256(result)}, DIST's {sha256(checks.built[name])})")
        if by_osslsigncode == by_pe_image == checks.built[name]:
            print(f"the archive's {name} with its signature removed (osslsigncode, pe_image) is DIST's, byte for byte")
    done = run([sys.executable, os.path.join(HERE, "release_check.py"), checks.dist, *checks.check_args,
                "--archive-dir", os.path.dirname(archive)])
    if done.returncode != 0:
        checks.fault(f"release_check.py refuses the signed archive: {done.stderr.strip()}")
    else:
        print(f"release_check.py: {done.stdout.strip()}")
    return shipped


def release_refusals(checks, authorities, signatures):
    """Signatures that do not verify for the programs' bytes: release.sh
    refuses each, naming the file, and writes no archive."""
    texts = {}
    for name in PROGRAMS:
        with open(os.path.join(signatures, sha256(checks.built[name]) + ".pem"), "rb") as f:
            texts[name] = f.read()
    x64_file = sha256(checks.built["x64/nuvelto.exe"]) + ".pem"
    x86_file = sha256(checks.built["x86/nuvelto.exe"]) + ".pem"
    cases = (
        ("the x86 program's signature under the x64 program's name", {x64_file: texts["x86/nuvelto.exe"]},
         "roots.pem", "its message digest is not that of these bytes"),
        ("a signature cut short", {x64_file: texts["x64/nuvelto.exe"][: len(texts["x64/nuvelto.exe"]) // 2]},
         "roots.pem", "no readable PKCS#7 signature"),
        ("a signer that the CA file does not lead to", {x86_file: texts["x86/nuvelto.exe"]},
         "tsa-root.pem", "its certificate chain does not verify"),
        ("a time stamp that the CA file does not lead to", {x64_file: texts["x64/nuvelto.exe"]},
         "code-root.pem", "its time stamp does not verify"),
    )
    for label, files, ca, named in cases:
        folder = checks.path("refused-signatures")
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        for file, text in files.items():
            with open(os.path.join(folder, file), "wb") as f:
                f.write(text)
        signature = os.path.join(folder, next(iter(files)))
        done, archive = checks.release(checks.path("refused"), folder, authorities.path(ca))
        if done.returncode == 0 or signature not in done.stderr or named not in done.stderr:
            checks.fault(f"release.sh did not refuse {label}, naming {signature} and why "
                         f"({done.returncode}: {done.stderr.strip()})")
        elif archive:
            checks.fault(f"release.sh refused {label} but wrote {archive}")
        else:
            print(f"release.sh refuses {label}: {done.stderr.strip()}")


def unused_signature(checks, authorities, signatures):
    """A signature named for other bytes changes nothing: the archive is the
    one made without signatures."""
    empty, unused = checks.path("no-signatures"), checks.path("unused-signatures")
    os.makedirs(empty)
    os.makedirs(unused)
    shutil.copy(os.path.join(signatures, sha256(checks.built["x64/nuvelto.exe"]) + ".pem"),
                os.path.join(unused, sha256(b"an earlier build of the program") + ".pem"))
    plain, plain_archive = checks.release(checks.path("unsigned"), empty, None)
    other, other_archive = checks.release(checks.path("unused"), unused, authorities.path("roots.pem"))
    if plain.returncode != 0 or other.returncode != 0:
        checks.fault(f"release.sh failed without a signature that fits: {plain.stderr.strip()} {other.stderr.strip()}")
        return
    with open(plain_archive, "rb") as f, open(other_archive, "rb") as g:
        same = f.read() == g.read()
    if not same:
        checks.fault("a signature named for other bytes changed the archive")
    elif shipped_programs(plain_archive) != {name: checks.built[name] for name in PROGRAMS}:
        checks.fault("the archive made without signatures does not hold DIST's programs as they are")
    elif shipping_line_faults(other, "unsigned"):
        checks.fault("; ".join(shipping_line_faults(other, "unsigned")))
    else:
        print("a signature named for other bytes is left unused: the archive is the unsigned one, byte for byte, "
              "and release.sh says both programs ship unsigned")


def required_signatures(checks, authorities, signatures, signed_archive):
    """--require-signatures: without a signature for a program, release.sh
    stops, naming that program and no other, and writes no archive; with
    both, it makes the signed archive, byte for byte."""
    roots = authorities.path("roots.pem")
    files = {name: os.path.join(signatures, sha256(checks.built[name]) + ".pem") for name in PROGRAMS}
    cases = (
        ("a signature for the x86 program only", ["x86/nuvelto.exe"]),
        ("no signature at all", []),
    )
    for label, present in cases:
        folder = checks.path("required-signatures")
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        for name in present:
            shutil.copy(files[name], folder)
        done, archive = checks.release(checks.path("required"), folder, roots, "--require-signatures")
        missing = [name for name in PROGRAMS if name not in present]
        named = [name for name in PROGRAMS if f"{name} (" in done.stderr]
        if done.returncode == 0 or archive or named != missing:
            checks.fault(f"release.sh --require-signatures with {label} did not stop naming {missing} alone, "
                         f"without an archive ({done.returncode}, {archive}: {done.stderr.strip()})")
        else:
            print(f"release.sh --require-signatures refuses {label}: {done.stderr.strip()}")
    done, archive = checks.release(checks.path("required"), signatures, roots, "--require-signatures")
    if done.returncode != 0 or archive is None:
        checks.fault(f"release.sh --require-signatures failed with both signatures: {done.stderr.strip()}")
        return
    with open(archive, "rb") as f, open(signed_archive, "rb") as g:
        same = f.read() == g.read()
    faults = shipping_line_faults(done, "signed") + ([] if same else ["its archive is not the signed one"])
    if faults:
        checks.fault("release.sh --require-signatures with both signatures: " + "; ".join(faults))
    else:
        print("release.sh --require-signatures with both signatures makes the signed archive, byte for byte")
