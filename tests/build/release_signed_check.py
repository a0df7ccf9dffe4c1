#!/usr/bin/env python3
"""release_signed_check.py DIST --maps X64_MAP X86_MAP --libjpeg PREFIX --mingw-notice FILE

Signs copies of DIST's two programs (scripts/sign.sh) with a throwaway
certificate authority and a throwaway time-stamp authority, both made here
with openssl in a temporary folder: the x64 one with a PKCS#12 file and a
time stamp, the x86 one with the same key on a software PKCS#11 token
(softhsm2). Makes the release archive with those signatures
(scripts/release.sh --signatures, --out in that folder) and checks that:

  - sign.sh leaves one <sha256 of the program>.pem per program in the
    signatures folder, nothing else, and the programs as they were; it
    refuses a program whose signature could not come off again;
  - osslsigncode verify, given the throwaway authorities, accepts both
    programs of the archive, and the x64 one's time stamp;
  - with their signatures removed (osslsigncode remove-signature, and
    tools/pe_image.py, which docs/reproducible-builds.md's recipe for Windows
    follows) they are DIST's programs byte for byte;
  - the archive passes every check of build.release (release_check.py);
  - release.sh refuses a signature that does not verify for a program's
    bytes, naming the signature file and writing no archive;
  - a signature named for other bytes is left unused: the archive is the
    one made without signatures, byte for byte.

The maps' folders are the build trees, PREFIX's folder the dependencies'
(release.sh --trees, --deps). DIST and signatures/ of the checkout are only
read. Exits 1 naming every fault.
"""

import argparse
import http.server
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
sys.path.insert(0, os.path.join(ROOT, "tools"))
sys.path.insert(0, os.path.join(ROOT, "scripts", "lib"))
from pe_image import Image  # noqa: E402
from signatures import sha256  # noqa: E402

PASSWORD = "throwaway"  # of the PKCS#12 file, and the token's PIN
SOFTHSM_MODULE = "/usr/lib/softhsm/libsofthsm2.so"
PROGRAMS = ("x64/nuvelto.exe", "x86/nuvelto.exe")
LEAF_EXTENSIONS = {
    "signer": "basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=codeSigning\n",
    "tsa": "basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=critical,timeStamping\n",
}
TSA_CONFIG = """[tsa]
default_tsa = tsa_config
[tsa_config]
serial = {serial}
crypto_device = builtin
signer_digest = sha256
default_policy = 1.3.6.1.4.1.99999.1
other_policies = 1.3.6.1.4.1.99999.2
digests = sha1, sha256, sha384, sha512
accuracy = secs:1
ordering = no
tsa_name = no
ess_cert_id_chain = no
ess_cert_id_alg = sha256
"""


def run(command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, errors="replace", stdin=subprocess.DEVNULL,
                          **kwargs)


def openssl(*args):
    done = run(["openssl", *args])
    if done.returncode != 0:
        raise SystemExit(f"release_signed_check.py: openssl {args[0]} failed: {done.stderr.strip()}")


class Authorities:
    """In FOLDER: two roots, one for code signing and one for time stamps;
    a code-signing certificate of the first (signer.pem, and signer.p12 with
    its key and chain), and a time-stamp certificate of the second; both
    roots in one file (roots.pem)."""

    def __init__(self, folder):
        self.folder = folder
        for root in ("code-root", "tsa-root"):
            openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", self.path(f"{root}.key"),
                    "-out", self.path(f"{root}.pem"), "-days", "2", "-subj", f"/CN=nuvelto test {root}",
                    "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign")
        for leaf, root in (("signer", "code-root"), ("tsa", "tsa-root")):
            with open(self.path(f"{leaf}.ext"), "w") as f:
                f.write(LEAF_EXTENSIONS[leaf])
            openssl("req", "-newkey", "rsa:2048", "-nodes", "-keyout", self.path(f"{leaf}.key"),
                    "-out", self.path(f"{leaf}.csr"), "-subj", f"/CN=nuvelto test {leaf}")
            openssl("x509", "-req", "-in", self.path(f"{leaf}.csr"), "-CA", self.path(f"{root}.pem"),
                    "-CAkey", self.path(f"{root}.key"), "-CAcreateserial", "-days", "2",
                    "-extfile", self.path(f"{leaf}.ext"), "-out", self.path(f"{leaf}.pem"))
        openssl("pkcs12", "-export", "-inkey", self.path("signer.key"), "-in", self.path("signer.pem"),
                "-certfile", self.path("code-root.pem"), "-out", self.path("signer.p12"),
                "-passout", f"pass:{PASSWORD}")
        with open(self.path("roots.pem"), "w") as out:
            for root in ("code-root", "tsa-root"):
                with open(self.path(f"{root}.pem")) as f:
                    out.write(f.read())
        with open(self.path("tsa-serial"), "w") as f:
            f.write("01\n")
        with open(self.path("tsa.cnf"), "w") as f:
            f.write(TSA_CONFIG.format(serial=self.path("tsa-serial")))

    def path(self, name):
        return os.path.join(self.folder, name)

    def token(self):
        """A software token holding the signer's key; the environment that
        finds it, and sign.sh's options for the key."""
        os.makedirs(self.path("tokens"))
        with open(self.path("softhsm2.conf"), "w") as f:
            f.write(f"directories.tokendir = {self.path('tokens')}\nobjectstore.backend = file\n")
        env = {"SOFTHSM2_CONF": self.path("softhsm2.conf")}
        openssl("pkcs8", "-topk8", "-nocrypt", "-in", self.path("signer.key"), "-out", self.path("signer.p8"))
        for step in (["--init-token", "--free", "--label", "nuvelto", "--so-pin", PASSWORD + "-so"],
                     ["--import", self.path("signer.p8"), "--token", "nuvelto", "--label", "signer", "--id", "01"]):
            done = run(["softhsm2-util", "--module", SOFTHSM_MODULE, *step, "--pin", PASSWORD], env=dict(os.environ, **env))
            if done.returncode != 0:
                raise SystemExit(f"release_signed_check.py: softhsm2-util {step[0]} failed: {done.stdout}{done.stderr}")
        with open(self.path("chain.pem"), "w") as out:
            for name in ("signer", "code-root"):
                with open(self.path(f"{name}.pem")) as f:
                    out.write(f.read())
        return env, ["--pkcs11-module", SOFTHSM_MODULE, "--certs", self.path("chain.pem"),
                     "--key", "pkcs11:token=nuvelto;object=signer;type=private"]

    def time_stamp_server(self):
        """An RFC 3161 time-stamp authority on a port of 127.0.0.1, answering
        with openssl ts; its URL."""
        authorities = self

        class Answer(http.server.BaseHTTPRequestHandler):
            def do_POST(self):
                query = authorities.path("query.tsq")
                with open(query, "wb") as f:
                    f.write(self.rfile.read(int(self.headers["Content-Length"])))
                reply = subprocess.run(
                    ["openssl", "ts", "-reply", "-config", authorities.path("tsa.cnf"), "-queryfile", query,
                     "-inkey", authorities.path("tsa.key"), "-signer", authorities.path("tsa.pem"),
                     "-chain", authorities.path("tsa-root.pem")], capture_output=True).stdout
                self.send_response(200 if reply else 500)
                self.send_header("Content-Type", "application/timestamp-reply")
                self.send_header("Content-Length", str(len(reply)))
                self.end_headers()
                self.wfile.write(reply)

            def log_message(self, *args):
                pass

        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Answer)
        threading.Thread(target=server.serve_forever, daemon=True).start()
        return f"http://127.0.0.1:{server.server_address[1]}"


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

    def fault(self, text):
        self.faults.append(text)
        print(f"FAULT: {text}", file=sys.stderr)

    def path(self, *names):
        return os.path.join(self.work, *names)

    def sign(self, programs, *options, env=None):
        return run(["bash", os.path.join(ROOT, "scripts", "sign.sh"), *options, *programs],
                   env=dict(self.env, **(env or {})))

    def release(self, out, signatures, ca):
        """release.sh into OUT with the signatures of the folder SIGNATURES;
        (the run, the archive or None)."""
        shutil.rmtree(out, ignore_errors=True)
        done = run(["bash", os.path.join(ROOT, "scripts", "release.sh"), *self.release_args, "--out", out,
                    "--signatures", signatures, *(["--ca", ca] if ca else [])], env=self.env)
        archives = [name for name in os.listdir(out) if name.endswith(".zip")] if os.path.isdir(out) else []
        return done, os.path.join(out, archives[0]) if archives else None


def shipped_programs(archive):
    with zipfile.ZipFile(archive) as z:
        folder = z.infolist()[0].filename
        return {name: z.read(folder + name) for name in PROGRAMS}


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
    else:
        print("a signature named for other bytes is left unused: the archive is the unsigned one, byte for byte")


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
        done, archive = checks.release(checks.path("signed"), signatures, authorities.path("roots.pem"))
        if done.returncode != 0 or archive is None:
            print(f"release_signed_check.py: release.sh could not make the signed archive: {done.stderr}",
                  file=sys.stderr)
            return 1
        print(done.stdout.strip())
        shipped = check_signed_archive(checks, authorities, archive)
        sign_refusals(checks, authorities, shipped)
        release_refusals(checks, authorities, signatures)
        unused_signature(checks, authorities, signatures)
    return 1 if checks.faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
