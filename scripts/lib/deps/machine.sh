# shellcheck shell=bash
# The machine's set-up for scripts/setup.sh, which sources this file with
# deps and say set: the Debian packages every script uses (and the
# emulated PC's tools where the kernel runs no i386 code), the deb-src entry
# for the source packages, and the ja_JP.UTF-8 locale. Only setup.sh
# installs packages or changes the package sources.
#
#   install_packages      installs what is missing (as root), with the i386
#                         architecture for wine32
#   ensure_source_entry   a deb-src entry where a source package is needed
#   ensure_locale         the ja_JP.UTF-8 locale (Wine's code page 932)

# deps is setup.sh's.
# shellcheck disable=SC2154
: "${deps:?}"
# shellcheck source-path=SCRIPTDIR source=libjpeg-source.sh
. "$(dirname "${BASH_SOURCE[0]}")/libjpeg-source.sh"
# shellcheck source-path=SCRIPTDIR source=packages.sh
. "$(dirname "${BASH_SOURCE[0]}")/packages.sh"

# Every package the project uses, for the build, the tests, run.sh, the
# fuzzers (clang with its libFuzzer and sanitizer runtimes; convert, cjpeg and
# python3 for the seeds), the benchmarks (djpeg), the release archive's
# check (unzip) and its signatures (osslsigncode, which scripts/sign.sh and
# scripts/release.sh use, with OpenSSL's PKCS#11 engine for a key on a token;
# openssl and softhsm2, a software token, for build.release_signed's throwaway
# certificate authority and key).
packages=(
  g++-mingw-w64-x86-64-win32 gcc-mingw-w64-x86-64-win32 g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
  binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
  g++-mingw-w64-i686-win32 gcc-mingw-w64-i686-win32 g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix
  binutils-mingw-w64-i686 mingw-w64-i686-dev
  wine wine64 wine32:i386 xvfb x11-apps xdotool imagemagick
  fonts-ipafont-gothic fonts-wine attr nasm googletest libgtest-dev
  locales cmake ninja-build dpkg-dev python3 patch libjpeg-dev
  clang libclang-rt-dev libjpeg-turbo-progs clang-format unzip osslsigncode openssl
  libengine-pkcs11-openssl softhsm2
)

# The emulated PC's tools (scripts/lib/guest/guest-root.sh, guest-run.sh), needed
# only where the kernel runs no i386 code: there the entry guest.smoke runs
# the x86 program's groups in the guest.
guest_host_packages=(qemu-system-x86 debootstrap e2fsprogs)

install_packages() {
  # wine32:i386 runs the 32-bit program, in a 32-bit prefix and through WoW64.
  if [ -n "$(packages_missing "${packages[@]}")" ] && [ "$(id -u)" -eq 0 ] &&
    ! dpkg --print-foreign-architectures | grep -qx i386; then
    say "adding the i386 package architecture (for wine32)"
    dpkg --add-architecture i386
  fi
  packages_install "${packages[@]}"
  # shellcheck source-path=SCRIPTDIR source=../wine/wine-env.sh disable=SC2034
  if (NUVELTO_WINE_CONFIG=x86 && . "$(dirname "${BASH_SOURCE[0]}")/../wine/wine-env.sh" &&
    wine_32bit_unavailable >/dev/null); then
    packages_install "${guest_host_packages[@]}"
  fi
}

# apt-get source fetches libjpeg-turbo for both libjpeg builds (the MinGW one
# below and the sanitized one that scripts/fuzz.sh makes during a test run)
# and the MinGW-w64 runtime's notice.
ensure_source_entry() {
  if [ ! -f "$deps/libjpeg-mingw/.built" ] || [ ! -f "$deps/libjpeg-mingw-x86/.built" ] ||
    [ ! -f "$deps/mingw-w64-notice/.version" ]; then
    libjpeg_source_entry_ensure
  elif [ ! -f "$deps/libjpeg-asan/.built" ] && ! libjpeg_source_entry_ensure; then
    echo "setup.sh: the fuzzers (scripts/fuzz.sh, the fuzz.* tests) cannot build their libjpeg without it" >&2
  fi
}

ensure_locale() {
  locale -a 2>/dev/null | grep -qix 'ja_JP.utf8' && return 0
  say "generating the ja_JP.UTF-8 locale"
  if grep -q '^# *ja_JP.UTF-8 UTF-8' /etc/locale.gen; then
    sed -i 's/^# *ja_JP.UTF-8 UTF-8/ja_JP.UTF-8 UTF-8/' /etc/locale.gen
  elif ! grep -q '^ja_JP.UTF-8 UTF-8' /etc/locale.gen; then
    echo 'ja_JP.UTF-8 UTF-8' >>/etc/locale.gen
  fi
  locale-gen >/dev/null
}
