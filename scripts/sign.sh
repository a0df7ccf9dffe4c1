#!/usr/bin/env bash
# Signs both programs of a build with a maintainer's code-signing key and
# keeps only their detached signatures, one per program's bytes, in
# signatures/<sha256 of the unsigned program>.pem (signatures/README.md).
# No signed program is left behind: scripts/release.sh attaches each
# signature into the copy of its program that goes into the release archive.
#
#   scripts/sign.sh KEY [--timestamp URL] [--ca FILE] [--signatures DIR] [PROGRAM...]
#
#   KEY is one of
#     --pkcs12 FILE               a PKCS#12 file of the key and its certificate
#                                 chain
#     --pkcs11-module LIB --certs FILE --key ID [--pkcs11-engine ENGINE]
#                                 a key on a PKCS#11 token (LIB: the token's
#                                 PKCS#11 module; ID: the key, a pkcs11: URI
#                                 or the engine's key id; FILE: the key's
#                                 certificate chain, PEM; ENGINE: OpenSSL's
#                                 PKCS#11 engine, which OpenSSL finds itself
#                                 where Debian's libengine-pkcs11-openssl is
#                                 installed, as setup.sh does), as
#                                 osslsigncode takes them
#   --timestamp URL   adds an RFC 3161 time stamp from the time-stamp
#                     authority at URL, so that the signature still verifies
#                     after the certificate has expired
#   --ca FILE         the certificates (PEM) that the signer's chain, and the
#                     time stamp's, must lead to; default NUVELTO_SIGNATURE_CA,
#                     else the system's store
#   --signatures DIR  where the signatures go (default signatures/)
#   PROGRAM...        default dist/nuvelto.exe and dist/x86/nuvelto.exe
#
# The PKCS#12 file's password, or the token's PIN, is taken from the
# environment variable NUVELTO_SIGN_PASSWORD, which is unset at once so that
# no process started here inherits it, or asked for on the terminal; it
# reaches osslsigncode through a pipe, never on a command line that ps
# shows. Each program is copied once: that copy's bytes name the signature,
# are signed, and are what the signature is checked against, as a release
# checks it (it verifies for the bytes, and taking it off gives them back),
# before it is kept.
set -euo pipefail

# The secret is taken out of the environment before anything is started, so
# that no process of this script inherits it.
if [ -n "${NUVELTO_SIGN_PASSWORD+set}" ]; then
  password=$NUVELTO_SIGN_PASSWORD have_password=1
  unset NUVELTO_SIGN_PASSWORD
else
  password="" have_password=""
fi

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)
fail() { echo "${0##*/}: $*" >&2; exit 1; }
usage="${0##*/} (--pkcs12 FILE | --pkcs11-module LIB --certs FILE --key ID [--pkcs11-engine ENGINE])\
 [--timestamp URL] [--ca FILE] [--signatures DIR] [PROGRAM...]"

pkcs12="" module="" engine="" certs="" key="" timestamp="" ca=${NUVELTO_SIGNATURE_CA:-}
signatures="$root/signatures"
programs=()
while [ $# -gt 0 ]; do
  case $1 in
  --pkcs12 | --pkcs11-module | --pkcs11-engine | --certs | --key | --timestamp | --ca | --signatures)
    [ $# -ge 2 ] || fail "$1 takes a value (usage: $usage)"
    case $1 in
    --pkcs12) pkcs12=$2 ;;
    --pkcs11-module) module=$2 ;;
    --pkcs11-engine) engine=$2 ;;
    --certs) certs=$2 ;;
    --key) key=$2 ;;
    --timestamp) timestamp=$2 ;;
    --ca) ca=$2 ;;
    --signatures) signatures=$2 ;;
    esac
    shift 2 ;;
  -*) fail "unknown option '$1' (usage: $usage)" ;;
  *) programs+=("$1"); shift ;;
  esac
done
[ ${#programs[@]} -gt 0 ] || programs=("$root/dist/nuvelto.exe" "$root/dist/x86/nuvelto.exe")

if [ -n "$pkcs12" ]; then
  [ -z "$module$engine$certs$key" ] || fail "--pkcs12 and a PKCS#11 token exclude each other (usage: $usage)"
  [ -f "$pkcs12" ] || fail "no PKCS#12 file $pkcs12"
  signer=(-pkcs12 "$pkcs12")
  secret="the password of $pkcs12"
elif [ -n "$module" ]; then
  if [ -z "$certs" ] || [ -z "$key" ]; then
    fail "a PKCS#11 token needs --certs and --key too (usage: $usage)"
  fi
  [ -f "$module" ] || fail "no PKCS#11 module $module"
  [ -f "$certs" ] || fail "no certificate file $certs"
  signer=(-pkcs11module "$module" -certs "$certs" -key "$key")
  [ -z "$engine" ] || signer=(-pkcs11engine "$engine" "${signer[@]}")
  secret="the PIN of the token"
else
  fail "no key: give --pkcs12 or --pkcs11-module (usage: $usage)"
fi
trust=()
if [ -n "$ca" ]; then
  [ -f "$ca" ] || fail "no certificate file $ca (--ca, NUVELTO_SIGNATURE_CA)"
  trust=(--ca "$ca")
fi
command -v osslsigncode >/dev/null || fail "osslsigncode is missing (scripts/setup.sh installs it)"

[ -n "$have_password" ] || [ ! -t 0 ] || { read -rsp "$secret: " password; echo; have_password=1; }
[ -n "$have_password" ] ||
  fail "no password: set NUVELTO_SIGN_PASSWORD to $secret, or run ${0##*/} on a terminal"

# Each program is read once, into a copy of its own: the copy's bytes name
# the signature, are signed and are checked, whatever happens to the program
# meanwhile (a build that writes it again).
work=$(mktemp -d "${TMPDIR:-/tmp}/nuvelto-sign.XXXXXX")
trap 'rm -rf "$work"' EXIT
targets=()
for i in "${!programs[@]}"; do
  program=${programs[$i]}
  [ -f "$program" ] || fail "no program $program: build first (scripts/setup.sh)"
  mkdir "$work/$i"
  cp "$program" "$work/$i/unsigned.exe"
  targets+=("$(python3 "$root/scripts/lib/release/signatures.py" target "$signatures" "$work/$i/unsigned.exe" \
    --name "$program")") || exit 1
done

[ -n "$timestamp" ] ||
  echo "${0##*/}: no --timestamp: the signatures verify only as long as the certificate is valid" >&2

mkdir -p "$signatures"
for i in "${!programs[@]}"; do
  program=${programs[$i]} target=${targets[$i]}
  # printf is bash's own: the password is on no process's command line.
  stamp=()
  [ -z "$timestamp" ] || stamp=(-ts "$timestamp")
  if ! osslsigncode sign "${signer[@]}" -readpass <(printf '%s' "$password") -h sha256 -n nuvelto "${stamp[@]}" \
    -in "$work/$i/unsigned.exe" -out "$work/$i/signed.exe" >"$work/sign.log" 2>&1; then
    cat "$work/sign.log" >&2
    fail "osslsigncode could not sign $program"
  fi
  osslsigncode extract-signature -pem -in "$work/$i/signed.exe" -out "$work/$i/signature.pem" >"$work/extract.log" 2>&1 ||
    { cat "$work/extract.log" >&2; fail "osslsigncode could not take the signature out of the signed $program"; }
  python3 "$root/scripts/lib/release/signatures.py" check "$work/$i/unsigned.exe" "$work/$i/signature.pem" "${trust[@]}" \
    --name "$program" >/dev/null ||
    fail "the signature made for $program was not kept"
  [ -e "$target" ] && echo "${target#"$root"/} was there already: replaced"
  mv -f "$work/$i/signature.pem" "$target"
  echo "${target#"$root"/}: the signature of $program${timestamp:+, time-stamped}"
done
