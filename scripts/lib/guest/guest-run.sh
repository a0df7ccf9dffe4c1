#!/usr/bin/env bash
# Runs ctest entries in an emulated x86-64 PC (qemu-system-x86_64, software
# emulation) whose kernel runs i386 code, for a machine whose own kernel runs
# none: there the x86 program's Wine groups can only be skipped.
#
#   scripts/lib/guest/guest-run.sh [--expect NAME...] -- CTEST_ARGS...
#
# Passes only when every entry that ctest ran in the guest ran and passed (a
# skipped one fails the run) and every NAME was among them. Each step says
# what it did and how long it took, and a step that fails fails the run,
# naming the step: 1 the guest's disks (scripts/lib/guest/guest-root.sh, once per
# recipe, cached outside the clone), 2 the project disk (the project as git
# knows it, its test data in tests/fixtures/ included, the build trees and
# dist/; nothing from beside the clone), 3 the guest's run (boot, ctest in
# scripts/lib/guest/guest-init.sh, power-off), 4 the results.
#
# NUVELTO_GUEST_TIMEOUT   seconds the guest may take (default 7200)
# NUVELTO_GUEST_PROGRAM_X86
#                         a program put in the guest in place of
#                         build/program-x86/nuvelto.exe (to show that the
#                         groups catch a broken one); the host's is untouched
# Needs root, qemu-system-x86, debootstrap and e2fsprogs (scripts/setup.sh
# installs them where the kernel runs no i386 code).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd -P)
root=$(cd "$here/../../.." && pwd -P)
say() { echo "guest-run.sh: $*"; }
fail() { echo "guest-run.sh: $*" >&2; exit 1; }
# shellcheck source-path=SCRIPTDIR source=../deps/packages.sh
. "$here/../deps/packages.sh"

expect=()
if [ "${1:-}" = --expect ]; then
  shift
  while [ $# -gt 0 ] && [ "$1" != -- ]; do expect+=("$1"); shift; done
fi
[ "${1:-}" = -- ] && shift

[ "$(id -u)" -eq 0 ] || fail "needs root (debootstrap, chroot)"
missing=$(packages_missing qemu-system-x86 debootstrap e2fsprogs)
[ -z "$missing" ] || fail "missing packages: ${missing//$'\n'/ } (scripts/setup.sh installs them)"
for d in native program program-x86 win win-x86; do
  [ -d "$root/build/$d" ] || fail "no build/$d: run scripts/setup.sh first"
done

step_start=$SECONDS
step() { say "step $1 done in $((SECONDS - step_start)) s"; step_start=$SECONDS; }

cache=$("$here/guest-root.sh") || fail "step 1, the guest's disks, failed"
step "1 (the guest's disks, $cache)"
# One run at a time on the cache disk, which the guest writes.
exec {lock}>"$cache.lock"
flock "$lock"
work=$(mktemp -d "$cache/run.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The project disk: hard links where the files are on one filesystem with
# the cache, copies where not. Nothing of the host's tree is written. Files
# that git knows but the work tree has deleted are left out.
tree=$work/disk/tree
copy=(cp -a)
ln "$root/CMakeLists.txt" "$work/link-test" 2>/dev/null && copy=(cp -al)
mkdir -p "$tree$root/build"
(cd "$root" && git ls-files -z | while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
  xargs -0 "${copy[@]}" --parents -t "$tree$root") || fail "step 2: copying the project failed"
for d in native program program-x86 win win-x86; do
  "${copy[@]}" "$root/build/$d" "$tree$root/build/" || fail "step 2: copying build/$d failed"
done
# Not the state of the host's own Wine runs: the guest keeps its own.
rm -rf "$tree$root"/build/native/wine-run-*
if [ -d "$root/dist" ]; then "${copy[@]}" "$root/dist" "$tree$root/" || fail "step 2: copying dist/ failed"; fi
if [ -n "${NUVELTO_GUEST_PROGRAM_X86:-}" ]; then
  say "the guest's build/program-x86/nuvelto.exe is $NUVELTO_GUEST_PROGRAM_X86"
  rm -f "$tree$root/build/program-x86/nuvelto.exe"
  cp "$NUVELTO_GUEST_PROGRAM_X86" "$tree$root/build/program-x86/nuvelto.exe" ||
    fail "step 2: no program $NUVELTO_GUEST_PROGRAM_X86"
fi
cp "$here/guest-init.sh" "$work/disk/guest-init.sh"
printf '%s\n' "$root" >"$work/disk/root-path"
printf '%s\0' "$@" >"$work/disk/ctest-args"
mke2fs -q -t ext4 -d "$work/disk" "$work/project.img" 4G >/dev/null || fail "step 2: writing the project disk failed"
step "2 (the project disk, $(du -sh --apparent-size "$work/disk" | cut -f1))"

# Without SMAP: QEMU's emulation faults in the guest kernel on the iret by
# which 32-bit Wine returns to its code, and the process dies.
rc=0
timeout "${NUVELTO_GUEST_TIMEOUT:-7200}" qemu-system-x86_64 -machine q35 -accel tcg,thread=multi -cpu max,-smap \
  -smp 2 -m 6G -nic none -nographic -no-reboot -kernel "$cache/vmlinuz" -initrd "$cache/initrd.img" \
  -drive "file=$cache/root.img,format=raw,if=virtio,snapshot=on" \
  -drive "file=$work/project.img,format=raw,if=virtio" \
  -drive "file=$cache/wine.img,format=raw,if=virtio" \
  -append "root=/dev/vda rw console=ttyS0 quiet nosmap panic=-1 init=/sbin/nuvelto-init" </dev/null || rc=$?
[ $rc -eq 124 ] && fail "step 3: the guest did not finish within ${NUVELTO_GUEST_TIMEOUT:-7200} s"
[ $rc -eq 0 ] || fail "step 3: qemu-system-x86_64 failed (exit $rc)"
status=$(debugfs -R "cat /rc" "$work/project.img" 2>/dev/null || true)
case $status in
'' | *[!0-9]*) fail "step 3: the guest left no ctest exit code: it stopped before ctest ended" ;;
125) fail "step 3: the guest could not set the run up (its console says why, above)" ;;
esac
step "3 (the guest's run; ctest exited with $status)"

debugfs -R "dump /results.xml $work/results.xml" "$work/project.img" >/dev/null 2>&1
python3 "$here/guest_results.py" "$work/results.xml" "${expect[@]}" || fail "step 4: not every entry ran and passed in the guest"
[ "$status" -eq 0 ] || fail "step 4: ctest in the guest exited with $status"
step "4 (the results)"
