#!/usr/bin/env bash
# The emulated PC's disks that outlive a run, made once per recipe (the
# release, the packages, the first process) into a cache outside the clone,
# so that every clone on the machine, CI's fresh ones included, reuses them:
#
#   CACHE/root.img   Debian (the machine's own release, from the machine's own
#                    apt mirror) with a kernel that runs i386 code, wine32 and
#                    what the Wine groups use; booted read-only (QEMU snapshot)
#   CACHE/vmlinuz, CACHE/initrd.img   its kernel and initramfs
#   CACHE/wine.img   an empty disk for the guest's Wine templates and test
#                    prefixes, which then survive from one run to the next
#
#   scripts/lib/guest/guest-root.sh      prints CACHE: $NUVELTO_GUEST_CACHE (default
#                                  /var/cache/nuvelto-guest) / <recipe's hash>
#
# Needs root (debootstrap, chroot) and about 4 GB of disk. Takes the cache's
# lock (CACHE.lock) while it builds; scripts/lib/guest/guest-run.sh holds it while
# the guest runs.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd -P)
fail() { echo "guest-root.sh: $*" >&2; exit 1; }
# shellcheck source-path=SCRIPTDIR source=../deps/packages.sh
. "$here/../deps/packages.sh"

[ "$(id -u)" -eq 0 ] || fail "needs root (debootstrap, chroot)"
read -r mirror release < <(apt_archive) || fail "no Debian archive in apt's configuration to build the guest from"

# What the Wine groups use at run time, and a kernel with its initramfs.
packages=(
  linux-image-amd64 initramfs-tools udev kmod
  wine wine64 wine32:i386 xvfb x11-apps xdotool imagemagick
  fonts-ipafont-gothic fonts-wine attr locales cmake python3 libjpeg-turbo-progs procps psmisc
)
# The guest's first process: mounts the run's project disk (the second) and
# hands over to the guest-init.sh it carries, which the run writes afresh.
init='#!/bin/sh
mountpoint -q /proc || mount -t proc proc /proc
mountpoint -q /dev || mount -t devtmpfs dev /dev
mkdir -p /nuvelto
if mount /dev/vdb /nuvelto && [ -f /nuvelto/guest-init.sh ]; then exec /bin/bash /nuvelto/guest-init.sh; fi
echo "guest: no project disk with guest-init.sh on /dev/vdb"
echo o >/proc/sysrq-trigger
sleep 60'
recipe="$release; ${packages[*]}; $init; v3"
cache=${NUVELTO_GUEST_CACHE:-/var/cache/nuvelto-guest}/$(printf '%s' "$recipe" | sha256sum | cut -c1-16)
[ -f "$cache/recipe" ] && { echo "$cache"; exit 0; }

mkdir -p "$cache"
exec {lock}>"$cache.lock"
flock "$lock"
[ -f "$cache/recipe" ] && { echo "$cache"; exit 0; }
fs=$cache/root
# The host's /proc, /sys and /dev, bound into the root while packages are
# installed there; unbound before anything removes the root, so that a run
# stopped half-way never removes what they hold.
unbind() {
  local m
  for m in dev sys proc; do
    if mountpoint -q "$fs/$m"; then umount "$fs/$m"; fi
  done
}
trap unbind EXIT
unbind
rm -rf "$fs" "$cache"/*.img "$cache/vmlinuz" "$cache/initrd.img"
start=$SECONDS
echo "guest-root.sh: building the guest's root ($release from $mirror) in $cache, once" >&2
debootstrap --variant=minbase "$release" "$fs" "$mirror" >"$cache/debootstrap.log" 2>&1 ||
  { tail -n 20 "$cache/debootstrap.log" >&2; fail "debootstrap of $release from $mirror failed (log: $cache/debootstrap.log)"; }
cp /etc/resolv.conf "$fs/etc/resolv.conf"
mount --bind /proc "$fs/proc"
mount --bind /sys "$fs/sys"
mount --bind /dev "$fs/dev"
# What makes the first build slow, left out: manuals and documentation
# (dpkg skips them, and man-db has nothing to index), and an initramfs with
# every module (it needs only the virtio disk and ext4 to find the root).
chroot "$fs" /bin/bash -euc '
  export DEBIAN_FRONTEND=noninteractive
  printf "%s\n" "path-exclude /usr/share/man/*" "path-exclude /usr/share/doc/*" \
    "path-include /usr/share/doc/*/copyright" >/etc/dpkg/dpkg.cfg.d/nuvelto-guest
  mkdir -p /etc/initramfs-tools/conf.d /usr/share/initramfs-tools/modules.d
  echo MODULES=list >/etc/initramfs-tools/conf.d/nuvelto-guest
  printf "%s\n" virtio_pci virtio_blk crc32c_generic ext4 >/usr/share/initramfs-tools/modules.d/nuvelto-guest
  dpkg --add-architecture i386
  apt-get update -q
  apt-get install -y -q --no-install-recommends "$@"
  printf "%s\n" "ja_JP.UTF-8 UTF-8" "en_US.UTF-8 UTF-8" >>/etc/locale.gen
  locale-gen
  apt-get clean
  rm -rf /var/lib/apt/lists/*' guest "${packages[@]}" >"$cache/packages.log" 2>&1 ||
  { unbind; tail -n 20 "$cache/packages.log" >&2; fail "installing the guest's packages failed (log: $cache/packages.log)"; }
unbind
printf '%s\n' "$init" >"$fs/sbin/nuvelto-init"
chmod 755 "$fs/sbin/nuvelto-init"
echo "guest-root.sh: packages installed in $((SECONDS - start)) s; writing the disks" >&2
# QEMU boots Debian's kernel and initramfs from outside the disk.
cp -L "$fs/vmlinuz" "$cache/vmlinuz" && cp -L "$fs/initrd.img" "$cache/initrd.img" ||
  fail "the guest's root has no kernel and initramfs (/vmlinuz, /initrd.img)"
mke2fs -q -t ext4 -d "$fs" "$cache/root.img" 8G >/dev/null || fail "writing $cache/root.img failed"
mke2fs -q -t ext4 "$cache/wine.img" 12G >/dev/null || fail "writing $cache/wine.img failed"
rm -rf "$fs"
printf '%s\n' "$recipe" >"$cache/recipe"
# The disks of other recipes (an older checkout's) go, unless a run holds them.
for other in "${cache%/*}"/*/; do
  other=${other%/}
  [ "$other" = "$cache" ] && continue
  exec {other_lock}>"$other.lock"
  if flock -n "$other_lock"; then
    echo "guest-root.sh: removing the disks of another recipe, $other" >&2
    rm -rf "$other"
  fi
  exec {other_lock}>&-
done
echo "guest-root.sh: the guest's disks ready in $((SECONDS - start)) s" >&2
echo "$cache"
