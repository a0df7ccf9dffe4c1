#!/usr/bin/env bash
# Builds the fuzzers (tests/fuzz) and runs each for a bounded time.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]
#   scripts/fuzz.sh --help       this, and the targets with what each feeds
#
#   SECONDS   time per target (default 25)
#   TARGET    one or more of the targets of tests/fuzz/targets.txt, the one
#             list of them (default: all, one after the other)
#
# Exits non-zero when a target reports a finding: a sanitizer report (out of
# bounds, use after free, undefined behaviour, a leak), a failed check of the
# target, an uncaught exception, an input slower than the time-out, or memory
# above the limit. The input that caused it is kept in
# build/fuzz/findings/TARGET/ and the run's output in build/fuzz/logs/; the
# end of the log is printed. To reproduce:  build/fuzz/TARGET_fuzzer FILE
#
# What is built, once and then reused:
#   build/deps/libjpeg-asan  libjpeg-turbo with the sanitizers (scripts/lib/deps/build-libjpeg-asan.sh)
#   build/fuzz/seeds         seed inputs (tests/fuzz/make-seeds.sh)
#   build/fuzz               the fuzzers (tests/fuzz/CMakeLists.txt)
# The corpus that a run grows stays in build/fuzz/corpus/TARGET, so every run
# starts where the last one stopped.
#
# A longer run, e.g. before a release or after a change to a reader: an hour
# per target, two targets at once on a machine with two cores:
#   scripts/fuzz.sh 3600 bitmap & scripts/fuzz.sh 3600 jpeg & wait
# or several workers of one target (libFuzzer's own parallel mode; each
# worker writes build/fuzz/logs/fuzz-N.log into the current folder):
#   FUZZ_ARGS="-jobs=4 -workers=2" scripts/fuzz.sh 3600 jpeg
# FUZZ_ARGS is passed on to libFuzzer as it is.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)
list="$root/tests/fuzz/targets.txt"
mapfile -t all_targets < <(sed -n 's/^\([a-z_][a-z_]*\).*/\1/p' "$list")
[ ${#all_targets[@]} -gt 0 ] || { echo "${0##*/}: no target in $list" >&2; exit 1; }
usage_targets=$(IFS='|'; echo "${all_targets[*]}")
if [ "${1:-}" = --help ] || [ "${1:-}" = -h ]; then
  sed -n '2,/^set -euo/{/^set -euo/d;s/^# \{0,1\}//;p}' "${BASH_SOURCE[0]}"
  echo "Targets (tests/fuzz/targets.txt):"
  sed -n 's/^\([a-z_][a-z_]*\)[[:space:]]\{1,\}[a-z_]\{1,\}[[:space:]]\{1,\}/  \1: /p' "$list"
  exit 0
fi
seconds=${1:-25}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all_targets[@]}")
case $seconds in ''|*[!0-9]*) echo "usage: ${0##*/} [SECONDS] [$usage_targets]..." >&2; exit 2 ;; esac
for t in "${targets[@]}"; do
  case " ${all_targets[*]} " in
    *" $t "*) ;;
    *) echo "${0##*/}: unknown target '$t' (${all_targets[*]})" >&2; exit 2 ;;
  esac
done

out="$root/build/fuzz"
# Limits of one run: 2 GB of memory (a picture at the reader's own pixel
# limit is never decoded here, see jpeg_fuzzer.cpp), 10 s for one input.
rss_limit_mb=2048
input_timeout=10

# The tools the fuzzers need. scripts/setup.sh installs them (clang, its
# fuzzer and sanitizer runtimes, the seed tools); this script installs nothing.
for tool in clang clang++ cmake ninja convert cjpeg python3 patch apt-get; do
  command -v "$tool" >/dev/null ||
    { echo "${0##*/}: $tool is missing from the PATH: run scripts/setup.sh (as root), which installs it" >&2; exit 1; }
done
# clang prints the bare name when it has no such runtime library.
fuzzer_runtime=$(clang++ -print-file-name=libclang_rt.fuzzer-x86_64.a)
if [ ! -f "$fuzzer_runtime" ]; then
  echo "${0##*/}: clang's libFuzzer runtime (libclang_rt.fuzzer-x86_64.a) is missing:" \
    "run scripts/setup.sh (as root), which installs it" >&2
  exit 1
fi

# Building: one caller at a time (ctest may start both targets at once).
mkdir -p "$out"
exec {lock}>"$out/.build.lock"
flock "$lock"
"$root/scripts/lib/deps/build-libjpeg-asan.sh" "$root"
seed_key=$(cat "$root/tests/fuzz/make-seeds.sh" "$list" | sha256sum | cut -d' ' -f1)
if [ "$(cat "$out/seeds/.key" 2>/dev/null)" != "$seed_key" ]; then
  "$root/tests/fuzz/make-seeds.sh" "$out/seeds" >/dev/null
  echo "$seed_key" >"$out/seeds/.key"
fi
if [ ! -f "$out/build.ninja" ]; then
  cmake -S "$root/tests/fuzz" -B "$out" -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
    -DNUVELTO_LIBJPEG_ASAN="$root/build/deps/libjpeg-asan" >"$out/configure.log" 2>&1 ||
    { cat "$out/configure.log" >&2; exit 1; }
fi
ninja -C "$out" >"$out/build.log" 2>&1 || { cat "$out/build.log" >&2; exit 1; }
flock -u "$lock"

export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=1:allocator_may_return_null=0:abort_on_error=0"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}print_stacktrace=1:halt_on_error=1"

status=0
for t in "${targets[@]}"; do
  corpus="$out/corpus/$t"
  findings="$out/findings/$t"
  log="$out/logs/$t.log"
  mkdir -p "$corpus" "$findings" "$(dirname "$log")"
  echo "== fuzzing $t for $seconds s (corpus $corpus)"
  rc=0
  # read FUZZ_ARGS word by word; the outer timeout only guards against
  # libFuzzer itself not stopping.
  # shellcheck disable=SC2086
  (cd "$out/logs" && timeout -k 10 $((seconds + 120)) "$out/${t}_fuzzer" \
    -max_total_time="$seconds" -timeout="$input_timeout" -rss_limit_mb="$rss_limit_mb" \
    -dict="$root/tests/fuzz/$t.dict" -artifact_prefix="$findings/" -print_final_stats=1 \
    ${FUZZ_ARGS:-} "$corpus" "$out/seeds/$t") >"$log" 2>&1 || rc=$?
  if [ $rc -ne 0 ]; then
    echo "!! $t: finding (exit code $rc); log $log, input(s) in $findings:" >&2
    tail -n 60 "$log" >&2
    status=1
  else
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n1)
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -n1)
    echo "   $t: no finding; ${runs:-?} inputs in $seconds s, $cov, corpus $(find "$corpus" -type f | wc -l) files"
  fi
done
exit $status
