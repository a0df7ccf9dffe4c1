#!/bin/bash
# The guest's half of a run of scripts/lib/guest/guest-run.sh, carried on the run's
# project disk (mounted at /nuvelto) and started by the first process of the
# guest's root. Puts the project at the path it has on the host (wherever
# that is, /tmp included), gives Wine's templates and the test
# prefixes the cache disk, runs ctest with the arguments the host left, and
# leaves its exit code (rc) and its JUnit results (results.xml) on the
# project disk. Then powers the guest off.
export PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8
mountpoint -q /proc || mount -t proc proc /proc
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
say() { echo "guest: [$SECONDS s] $*"; }
# 125: the guest could not set the run up; guest-run.sh names the step.
give_up() {
  say "$*"
  echo 125 >/nuvelto/rc
  exit
}

root=$(cat /nuvelto/root-path)
mkdir -p "$root" && mount --bind "/nuvelto/tree$root" "$root" || give_up "cannot put $root in place"
# Templates and prefixes on the cache disk (the kit's fresh prefixes too),
# so that the templates built here once serve the next runs; reached through links to the one mount, because
# a prefix is a clone of hard links (scripts/lib/wine/wine-prefix.sh), and the
# kernel refuses a hard link from one mount to another, even of one disk.
mkdir -p /cache
mount /dev/vdc /cache || give_up "cannot mount the cache disk /dev/vdc"
for dir in wine native/wine-run-x86 native/wine-run-wow64 native/kit-run-x86 native/kit-run-wow64; do
  mkdir -p "/cache/$dir" && rm -rf "${root:?}/build/$dir" && ln -s "/cache/$dir" "$root/build/$dir" ||
    give_up "cannot put $root/build/$dir on the cache disk"
done

mapfile -d '' args </nuvelto/ctest-args
say "$(uname -srm); $(/usr/lib/wine/wine --version 2>&1)"
say "ctest ${args[*]}"
rc=0
ctest --test-dir "$root/build/native" --output-on-failure --output-junit /nuvelto/results.xml "${args[@]}" || rc=$?
say "ctest exited with $rc"
echo "$rc" >/nuvelto/rc
