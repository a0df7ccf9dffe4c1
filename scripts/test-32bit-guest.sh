#!/usr/bin/env bash
# Runs the x86 program's Wine groups on a machine whose kernel runs no 32-bit
# (i386) code, where scripts/test.sh can only report them skipped: inside an
# emulated x86-64 Debian 12 guest (qemu-system-x86_64, software emulation),
# whose own kernel runs i386 code, with wine32 installed in it.
#
#   scripts/test-32bit-guest.sh [CTEST_ARGS...]
#
# Needs root and about 6 GB of disk. Runs scripts/setup.sh first (the
# builds), then, once, builds the guest's root from Debian's packages with
# debootstrap into build/guest/root. Every run copies the build trees into a
# fresh disk image (build/guest/root.img), boots the guest on it, and runs
# there `ctest --test-dir build/native CTEST_ARGS` (default: every entry of
# the two x86 configurations, wine.x86.* and wine.wow64.*) with the same
# paths as here. The guest prints ctest's
# output and powers itself off; this script exits with ctest's exit code,
# 124 when the guest did not finish within NUVELTO_GUEST_TIMEOUT seconds
# (default 7200). NUVELTO_GUEST_MIRROR overrides the Debian mirror.
#
# Timing figures taken in the guest measure the emulator, not the program:
# the benchmarks are not run here.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd -P)
root=$(cd "$here/.." && pwd -P)
guest=$root/build/guest
fs=$guest/root
image=$guest/root.img
mirror=${NUVELTO_GUEST_MIRROR:-http://deb.debian.org/debian}
say() { echo "test-32bit-guest.sh: $*"; }
fail() { echo "test-32bit-guest.sh: $*" >&2; exit 1; }

[ "$(id -u)" -eq 0 ] || fail "needs root (debootstrap, chroot)"
[ -d "$root/../shared" ] || fail "no ../shared beside the project"

# What the Wine groups use at run time, and a kernel with its initramfs.
guest_packages=(
  linux-image-amd64 initramfs-tools udev kmod
  wine wine64 wine32:i386 xvfb x11-apps xdotool imagemagick
  fonts-ipafont-gothic fonts-wine attr locales cmake python3 libjpeg-turbo-progs procps psmisc
)
recipe="bookworm; ${guest_packages[*]}; v1"

host_tools() {
  local missing=() p
  for p in qemu-system-x86 debootstrap e2fsprogs; do
    [ "$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null)" = installed ] || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  say "installing ${missing[*]}"
  apt-get update -q
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# The host's /proc, /sys and /dev, bound into the root while packages are
# installed there. Unbound before anything removes the root, so that a run
# that was stopped half-way never removes what they hold.
unbind_root() {
  local m
  for m in dev sys proc; do
    if mountpoint -q "$fs/$m"; then umount "$fs/$m"; fi
  done
}

build_root() {
  [ "$(cat "$fs/.nuvelto-guest" 2>/dev/null)" = "$recipe" ] && return 0
  say "building the guest's root in ${fs#"$root"/} (once; a few minutes)"
  unbind_root
  rm -rf "$fs"
  debootstrap --variant=minbase bookworm "$fs" "$mirror"
  cp /etc/resolv.conf "$fs/etc/resolv.conf"
  trap unbind_root EXIT
  mount --bind /proc "$fs/proc"
  mount --bind /sys "$fs/sys"
  mount --bind /dev "$fs/dev"
  local rc=0
  chroot "$fs" /bin/bash -euc '
    export DEBIAN_FRONTEND=noninteractive
    dpkg --add-architecture i386
    apt-get update -q
    apt-get install -y -q --no-install-recommends "$@"
    printf "%s\n" "ja_JP.UTF-8 UTF-8" "en_US.UTF-8 UTF-8" >>/etc/locale.gen
    locale-gen' guest "${guest_packages[@]}" || rc=$?
  unbind_root
  trap - EXIT
  [ $rc -eq 0 ] || fail "installing the guest's packages failed"
  echo "$recipe" >"$fs/.nuvelto-guest"
}

# The project's files as git knows them, its build trees (the programs, the
# test programs, ctest's), dist/ (the release archive, which the group
# Release unpacks), the templates of the Wine prefixes (the guest
# builds one that is missing, or a 64-bit one that lacks WoW64's DLLs
# because no 32-bit code ran where it was made) and ../shared, all at the
# paths they have here.
make_image() {
  local d
  say "copying the build trees into a fresh disk image ${image#"$root"/}"
  rm -rf "$fs$root" "$fs${root%/*}/shared"
  mkdir -p "$fs$root/build"
  (cd "$root" && git ls-files -z | xargs -0 cp -a --parents -t "$fs$root")
  for d in native program program-x86 win win-x86 wine; do
    cp -a "$root/build/$d" "$fs$root/build/"
  done
  cp -a "$root/dist" "$fs$root/"
  cp -a "$root/../shared" "$fs${root%/*}/"
  cp "$here/lib/guest-init.sh" "$fs/nuvelto-guest-init.sh"
  printf '%s\n' "$root" >"$fs/nuvelto-guest-root"
  printf '%s\0' "$@" >"$fs/nuvelto-guest-ctest-args"
  rm -f "$fs/nuvelto-guest-rc" "$image"
  mke2fs -q -t ext4 -d "$fs" "$image" 12G
}

"$here/setup.sh"
host_tools
build_root
if [ $# -eq 0 ]; then
  set -- -R '^wine\.(x86|wow64)\.'
fi
make_image "$@"

# Debian's links to the kernel it installed and its initramfs.
kernel=$fs/vmlinuz
initrd=$fs/initrd.img
say "booting the guest (software emulation; each configuration takes about 25 minutes)"
# Without SMAP: QEMU's emulation faults in the guest kernel on the iret by
# which 32-bit Wine returns to its code, and the process dies.
rc=0
timeout "${NUVELTO_GUEST_TIMEOUT:-7200}" qemu-system-x86_64 -machine q35 -accel tcg,thread=multi -cpu max,-smap \
  -smp 2 -m 6G -nographic -no-reboot -kernel "$kernel" -initrd "$initrd" \
  -drive "file=$image,format=raw,if=virtio" \
  -append "root=/dev/vda rw console=ttyS0 quiet nosmap panic=-1 init=/nuvelto-guest-init.sh" </dev/null || rc=$?
[ $rc -eq 124 ] && fail "the guest did not finish within ${NUVELTO_GUEST_TIMEOUT:-7200} s"
[ $rc -eq 0 ] || fail "qemu-system-x86_64 failed (exit $rc)"
status=$(debugfs -R "cat /nuvelto-guest-rc" "$image" 2>/dev/null || true)
case $status in
'' | *[!0-9]*) fail "the guest left no ctest exit code: it stopped before ctest ended" ;;
esac
say "ctest in the guest exited with $status"
exit "$status"
