#!/bin/bash
# The first process of the guest that scripts/test-32bit-guest.sh boots:
# mounts what Wine and the tests need, runs ctest with the arguments the host
# left, leaves its exit code in /nuvelto-guest-rc, and powers the guest off.
export PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8
mount -t proc proc /proc
mountpoint -q /sys || mount -t sysfs sys /sys
mountpoint -q /dev || mount -t devtmpfs dev /dev
mkdir -p /dev/pts /dev/shm
mount -t devpts devpts /dev/pts
mount -t tmpfs shm /dev/shm
mount -t tmpfs tmp /tmp
hostname nuvelto-guest

power_off() {
  sync
  echo o >/proc/sysrq-trigger
  sleep 60
}
trap power_off EXIT

root=$(cat /nuvelto-guest-root)
mapfile -d '' args </nuvelto-guest-ctest-args
echo "guest: $(uname -srm); $(/usr/lib/wine/wine --version 2>&1)"
echo "guest: ctest ${args[*]}"
rc=0
ctest --test-dir "$root/build/native" --output-on-failure "${args[@]}" || rc=$?
echo "$rc" >/nuvelto-guest-rc
