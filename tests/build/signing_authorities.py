"""A throwaway certificate authority and time-stamp authority for
build.release_signed (release_signed_check.py), made with openssl in a
temporary folder: Authorities(folder), its software PKCS#11 token (softhsm2)
and its RFC 3161 time-stamp server on 127.0.0.1.
"""

import http.server
import os
import subprocess
import threading

PASSWORD = "throwaway"  # of the PKCS#12 file, and the token's PIN
SOFTHSM_MODULE = "/usr/lib/softhsm/libsofthsm2.so"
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
