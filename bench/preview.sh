#!/usr/bin/env bash
# Preview benchmark: how long nuvelto takes from a change of selection to the
# picture painted in its preview box, under Wine, for large pictures, beside
# what the same work costs natively (djpeg for a JPEG, reading the file into
# fresh memory for the bitmap); and the program's resident memory while a
# picture is shown, and after a change from a large picture to a small one.
#
#   bench/preview.sh            (NUVELTO_WINE_CONFIG=x64|x86|wow64 for one configuration,
#                                default all three (bench/bench-env.sh);
#                                BENCH_RUNS=N for N runs per picture, default 5;
#                                NUVELTO_BENCH_NO_SETUP=1 skips scripts/setup.sh;
#                                NUVELTO_BENCH_PROGRAM=/path/to/nuvelto.exe
#                                measures another build of the program)
#
# Pictures (generated once into build/bench/pictures, fixed seeds):
#   bench-1920x1080.jpg, bench-3840x2160.jpg, bench-7680x4320.jpg
#       ImageMagick plasma, quality 90: photo-like detail everywhere
#   bench-3840x2160-progressive.jpg   the same 4K plasma, progressive
#   bench-3840x2160.bmp    the same plasma as a 24-bit bitmap (about 24 MB)
#   reference.bmp          16 x 9 magenta: "nothing shown", between the views
#
# Views (bench/probe/preview_modes.cpp, `views`): a run of a picture starts
# the program afresh on reference.bmp and times its first view of the
# picture ("first"); then it goes back to reference.bmp and to the picture
# again, 9 times ("steady", the median of the 9). A choice is CB_SETCURSEL
# plus WM_COMMAND/CBN_SELCHANGE to the form, as a user's choice arrives,
# timed until three pixels of the box on the screen are no longer magenta:
# reading the file, decoding it, drawing the box and Wine putting the pixels
# on the X screen. "handler" is when the form's WM_COMMAND returned.
#
# What a view is measured against, natively, right after each run of the
# program, so that both figures come from the same moments of the machine:
#   a JPEG: djpeg (`djpeg -dct float -outfile /dev/null FILE`, PPM output),
#       wall time, the median of 3 runs;
#   the bitmap: its bare cost, a small C program that opens the file and
#       reads it whole into a fresh anonymous mapping (read(2), page cache
#       warm), wall time, the median of 5; the fresh mapping's first writes
#       are part of that cost, as they are of a view.
# A run's ratio is the program's time over that run's native figure; the
# figures printed are medians over the runs.
#
# Memory: GetProcessMemoryInfo of the program, read by the probe: "working
# set" and "private" (PagefileUsage). Wine 8 fills them from the process's
# /proc/PID/status (server/process.c): the working set is VmRSS, everything
# resident, Wine's own DLLs and mapped files included; private is RssAnon +
# VmSwap, its anonymous memory that is resident or swapped (memory reserved
# or committed but never touched counts in neither); the peak working set is
# VmHWM. The targets apply to the working set, above "nothing shown": the
# figure with reference.bmp shown in the same program before the first view.
# A view's memory is read once it has settled (the form answered a message
# sent after the choice, and 100 ms more): after the first view, and after
# the last of the steady changes.
#
# The change (`change`): a fresh program shows reference.bmp, then the 4K
# bitmap, then changes to the 1080p JPEG; the working set above nothing
# shown once that change has settled, and 5 s later.
#
# The first view pays for the pages that the program touches for the first
# time: the cost of a first write to a page is measured natively (a 256 MB
# mapping written a byte a page, median of 5) and printed beside the figures.
#
# Where the time goes (`decode`): libjpeg alone inside the probe under Wine,
# the same build and settings as the program's (full size, float DCT, 24-bit
# BGR), every row into one reused row, the median of BENCH_RUNS: the floor
# of a JPEG view, beside djpeg; and libjpeg's own memory (the peak working
# set's rise), which for a progressive file is its buffer of coefficients.
#
# Targets, each printed with "ok" or "MISSED":
#   first view <= 1.0 x djpeg (1080p, 4K, 8K and the progressive 4K JPEG);
#   steady <= 0.6 x djpeg (the three baseline JPEGs);
#   the bitmap's first view and steady <= 1.5 x its bare cost;
#   working set above nothing shown, with each picture shown (the larger of
#   the first view's and the steady figure) <= the picture's file + 2 MB;
#   after the change to the 1080p JPEG, right after and 5 s later, <= that
#   JPEG's file + 2 MB.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=bench-env.sh
. "$(dirname "${BASH_SOURCE[0]}")/bench-env.sh"

command -v djpeg >/dev/null || {
  bench_log "djpeg is missing: apt-get install libjpeg-turbo-progs"
  exit 1
}

bench_prepare preview
pictures="$BENCH_BUILD/pictures"
recipe="plasma seed 4711, quality 90, v2"
if [ "$(cat "$pictures/.recipe" 2>/dev/null)" != "$recipe" ]; then
  bench_log "drawing the benchmark pictures into $pictures (once; about a minute)"
  rm -rf "$pictures" && mkdir -p "$pictures"
  for size in 1920x1080 3840x2160 7680x4320; do
    convert -seed 4711 -size "$size" plasma: -alpha off "$pictures/plasma-$size.miff"
    convert "$pictures/plasma-$size.miff" -quality 90 -strip "JPEG:$pictures/bench-$size.jpg"
  done
  convert "$pictures/plasma-3840x2160.miff" -quality 90 -interlace JPEG -strip \
    "JPEG:$pictures/bench-3840x2160-progressive.jpg"
  convert "$pictures/plasma-3840x2160.miff" -type TrueColor -strip "BMP3:$pictures/bench-3840x2160.bmp"
  convert -size 16x9 xc:'#ff00ff' -type TrueColor -strip "BMP3:$pictures/reference.bmp"
  rm -f "$pictures"/*.miff
  echo "$recipe" >"$pictures/.recipe"
fi
cp "$pictures"/*.jpg "$pictures"/*.bmp "$BENCH_WALLPAPER/"
BENCH_REGISTERED=reference.bmp
bench_start_server

program_win=$BENCH_EXE_WIN
[ -n "${NUVELTO_BENCH_PROGRAM:-}" ] && program_win=$(wine_path "$NUVELTO_BENCH_PROGRAM")
jpegs=(bench-1920x1080.jpg bench-3840x2160.jpg bench-7680x4320.jpg bench-3840x2160-progressive.jpg)
baseline_jpegs=(bench-1920x1080.jpg bench-3840x2160.jpg bench-7680x4320.jpg)
bitmap=bench-3840x2160.bmp
names=("${jpegs[@]}" "$bitmap")
changes=9
change_from=$bitmap
change_to=bench-1920x1080.jpg
change_wait_ms=5000

load() { cut -d' ' -f1-3 /proc/loadavg; }
load_before=$(load)

# djpeg_median FILE: the median wall time of 3 djpeg runs of FILE, ms.
djpeg_median() {
  local i start end
  for i in 1 2 3; do
    start=$(date +%s%N)
    djpeg -dct float -outfile /dev/null "$1" 2>/dev/null
    end=$(date +%s%N)
    echo $((end - start))
  done | sort -n | awk 'NR == 2 { printf "%.1f", $1 / 1e6 }'
}

# native NAME: compiles the C program on stdin into BENCH_WORK/NAME.
native() {
  cat >"$BENCH_WORK/$1.c"
  cc -O2 -o "$BENCH_WORK/$1" "$BENCH_WORK/$1.c"
}

# fault_cost: the cost of a first write to a page, natively, in microseconds.
native fault_cost <<'C'
#include <stdio.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>
int main(void) {
  const size_t size = (size_t)256 << 20, page = (size_t)sysconf(_SC_PAGESIZE);
  double best[5];
  for (int run = 0; run < 5; ++run) {
    unsigned char* p = mmap(NULL, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return 1;
    struct timespec a, b;
    clock_gettime(CLOCK_MONOTONIC, &a);
    for (size_t at = 0; at < size; at += page) p[at] = 1;
    clock_gettime(CLOCK_MONOTONIC, &b);
    best[run] = ((b.tv_sec - a.tv_sec) * 1e9 + (b.tv_nsec - a.tv_nsec)) / 1e3 / (double)(size / page);
    munmap(p, size);
  }
  for (int i = 0; i < 5; ++i)
    for (int j = i + 1; j < 5; ++j)
      if (best[j] < best[i]) { double t = best[i]; best[i] = best[j]; best[j] = t; }
  printf("%.2f\n", best[2]);
  return 0;
}
C

# read_cost FILE: the bare cost of reading FILE whole into fresh memory,
# natively, ms: open, size, a fresh anonymous mapping, read(2) until the end,
# close; the median of 5 after one untimed read that warms the page cache.
native read_cost <<'C'
#include <fcntl.h>
#include <stdio.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
static double now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}
static int read_whole(const char* path) {
  int fd = open(path, O_RDONLY);
  if (fd < 0) return 1;
  struct stat st;
  if (fstat(fd, &st) != 0) return 1;
  size_t size = (size_t)st.st_size;
  unsigned char* p = mmap(NULL, size ? size : 1, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return 1;
  size_t at = 0;
  while (at < size) {
    ssize_t n = read(fd, p + at, size - at);
    if (n <= 0) return 1;
    at += (size_t)n;
  }
  close(fd);
  munmap(p, size ? size : 1);
  return 0;
}
int main(int argc, char** argv) {
  if (argc != 2 || read_whole(argv[1])) return 1;
  double ms[5];
  for (int run = 0; run < 5; ++run) {
    double start = now_ms();
    if (read_whole(argv[1])) return 1;
    ms[run] = now_ms() - start;
  }
  for (int i = 0; i < 5; ++i)
    for (int j = i + 1; j < 5; ++j)
      if (ms[j] < ms[i]) { double t = ms[i]; ms[i] = ms[j]; ms[j] = t; }
  printf("%.2f\n", ms[2]);
  return 0;
}
C
fault_us=$("$BENCH_WORK/fault_cost")

samples="$BENCH_WORK/samples"
: >"$samples"
# memory_samples NAME LABEL...: from the probe's MEMORY lines on stdin, per
# LABEL the working set and private memory above "before" (mem-LABEL-ws,
# mem-LABEL-pf), and "before" itself; the peak working set at "first" above
# "before" (mem-peak-first-ws).
memory_samples() {
  local name=$1
  shift
  awk -v f="$name" -v labels="$*" '
    $1 == "MEMORY" { for (i = 3; i < NF; i += 2) m[$2, $i] = $(i + 1) }
    END {
      print "mem-before-ws", f, m["before", "working-set"]
      print "mem-before-pf", f, m["before", "pagefile"]
      n = split(labels, l, " ")
      for (i = 1; i <= n; ++i) {
        print "mem-" l[i] "-ws", f, m[l[i], "working-set"] - m["before", "working-set"]
        print "mem-" l[i] "-pf", f, m[l[i], "pagefile"] - m["before", "pagefile"]
      }
      if (("first", "peak-working-set") in m)
        print "mem-peak-first-ws", f, m["first", "peak-working-set"] - m["before", "working-set"]
    }'
}
bench_log "timing the preview: $BENCH_RUNS runs per picture, each a fresh program with $changes changes;" \
  "then $BENCH_RUNS changes from $change_from to $change_to"
for ((run = 0; run < BENCH_RUNS; run++)); do
  for f in "${names[@]}"; do
    out=$(bench_probe views "$program_win" reference.bmp "$f" "$changes") ||
      { echo "$out" >&2; bench_log "the probe failed on $f"; exit 1; }
    {
      awk -v f="$f" '$1 == "FIRST" { print "first", f, $3; print "first-handled", f, $5 }' <<<"$out"
      memory_samples "$f" first steady <<<"$out"
      for field in 3 5; do
        awk -v n="$field" '$1 == "STEADY" { print $n }' <<<"$out" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
      done | paste -sd' ' | awk -v f="$f" '{ print "steady", f, $1; print "steady-handled", f, $2 }'
    } >>"$samples"
    if [[ $f == *.jpg ]]; then
      d=$(djpeg_median "$pictures/$f")
    else
      d=$("$BENCH_WORK/read_cost" "$pictures/$f") || { bench_log "cannot read $f natively"; exit 1; }
    fi
    echo "native $f $d" >>"$samples"
    for kind in first steady; do
      t=$(awk -v k="$kind" -v f="$f" '$1 == k && $2 == f { v = $3 } END { print v }' "$samples")
      echo "ratio-$kind $f $(awk -v a="$t" -v b="$d" 'BEGIN { printf "%.3f", a / b }')" >>"$samples"
    done
  done
  out=$(bench_probe change "$program_win" reference.bmp "$change_from" "$change_to" "$change_wait_ms") ||
    { echo "$out" >&2; bench_log "the probe failed on the change"; exit 1; }
  {
    awk '$1 == "CHANGE" { print "change", "-", $3; print "change-handled", "-", $5 }' <<<"$out"
    memory_samples change from changed later <<<"$out"
  } >>"$samples"
done
# result KIND NAME [min|max]: the median (or the extreme) of the runs' figures.
result() {
  awk -v kind="$1" -v name="$2" '$1 == kind && $2 == name { print $3 }' "$samples" | sort -g |
    awk -v kind="$1" -v pick="${3:-median}" '{ v[NR] = $1 } END {
      if (NR == 0) { print "-"; exit }
      m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
      if (pick == "min") m = v[1]; else if (pick == "max") m = v[NR]
      if (kind ~ /^mem/) printf "%.0f\n", m; else printf (kind ~ /^ratio/ ? "%.2f\n" : "%.1f\n"), m }'
}
declare -A decode_ms decode_growth
field() { awk -v key="$1" -v n="$2" '$1 == key || ($1 == "RESULT" && $2 == key) { print $n }'; }
for f in "${jpegs[@]}"; do
  out=$(bench_probe decode "$(wine_path "$pictures/$f")" "$BENCH_RUNS") || { echo "$out" >&2; exit 1; }
  decode_ms[$f]=$(field decode 3 <<<"$out")
  decode_growth[$f]=$(field PEAK-GROWTH 2 <<<"$out")
done
load_after=$(load)

mb() { awk -v b="$1" 'BEGIN { printf "%.1f", b / 1048576 }'; }
size_of() { stat -c %s "$pictures/$1"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
range() { echo "$(result "$1" "$2" min)-$(result "$1" "$2" max)"; }
# verdict MEASURED TARGET: ok when MEASURED <= TARGET.
verdict() { awk -v m="$1" -v t="$2" 'BEGIN { print (m == "-" ? "-" : (m + 0 <= t + 0 ? "ok" : "MISSED")) }'; }
larger() { awk -v a="$1" -v b="$2" 'BEGIN { print (a + 0 >= b + 0 ? a : b) }'; }

echo
echo "Preview latency of the $NUVELTO_WINE_CONFIG configuration under Wine ($("$WINE_LOADER" --version)), median of $BENCH_RUNS runs, ms"
echo "  machine: $(nproc) cores; load average (1, 5, 15 min) before: $load_before, after: $load_after"
printf '%-31s %6s | %7s %8s %13s | %7s %8s %13s | %8s  %-16s %-16s\n' picture "file MB" \
  handler first "(min-max)" handler steady "(min-max)" native "first/native" "steady/native"
for f in "${names[@]}"; do
  printf '%-31s %6s | %7s %8s %13s | %7s %8s %13s | %8s  %-16s %-16s\n' "$f" "$(mb "$(size_of "$f")")" \
    "$(result first-handled "$f")" "$(result first "$f")" "($(range first "$f"))" \
    "$(result steady-handled "$f")" "$(result steady "$f")" "($(range steady "$f"))" \
    "$(result native "$f")" "$(result ratio-first "$f") ($(range ratio-first "$f"))" \
    "$(result ratio-steady "$f") ($(range ratio-steady "$f"))"
done
echo "  first: a fresh program's first view of the picture; steady: the median of $changes changes back and forth"
echo "  between reference.bmp and the picture; handler: the form's WM_COMMAND returned; first, steady: the box's"
echo "  pixels changed on the screen; native: for a JPEG djpeg -dct float (median of 3), for the bitmap its bare"
echo "  cost, reading the file whole into fresh memory (median of 5), natively, right after each run"
echo "  a first write to a page costs $fault_us us here (natively)"

echo
echo "Where the time goes: libjpeg alone inside the probe under Wine, the program's settings, ms / MB"
printf '%-31s %8s %8s %10s %10s\n' picture decode djpeg "dec/djpeg" "libjpeg MB"
for f in "${jpegs[@]}"; do
  printf '%-31s %8s %8s %10s %10s\n' "$f" "${decode_ms[$f]}" "$(result native "$f")" \
    "$(ratio "${decode_ms[$f]}" "$(result native "$f")")" "$(mb "${decode_growth[$f]}")"
done
echo "  decode: the whole picture, every row into one reused row, median of $BENCH_RUNS; libjpeg MB: the"
echo "  probe's peak working set's rise while decoding (for the progressive file: libjpeg's coefficients)"

echo
echo "Resident memory with each picture shown, MB, above nothing shown (reference.bmp), medians of the runs"
printf '%-31s %7s | %-39s | %-29s\n' "" "" "working set" "private"
printf '%-31s %7s | %9s %9s %9s %9s | %9s %9s %9s\n' picture "file" "nothing" "+ first" "+ steady" "peak+" \
  "nothing" "+ first" "+ steady"
for f in "${names[@]}"; do
  printf '%-31s %7s | %9s %9s %9s %9s | %9s %9s %9s\n' "$f" "$(mb "$(size_of "$f")")" \
    "$(mb "$(result mem-before-ws "$f")")" "$(mb "$(result mem-first-ws "$f")")" \
    "$(mb "$(result mem-steady-ws "$f")")" "$(mb "$(result mem-peak-first-ws "$f")")" \
    "$(mb "$(result mem-before-pf "$f")")" "$(mb "$(result mem-first-pf "$f")")" "$(mb "$(result mem-steady-pf "$f")")"
done
echo "  nothing: reference.bmp shown before the first view; + first: once the first view has settled;"
echo "  + steady: once the last of the $changes changes has settled; peak+: the peak working set after the first"
echo "  view above nothing (for the progressive file with libjpeg's coefficients while it decodes)"

echo
echo "Changing from $change_from to $change_to, MB above nothing shown, medians of the runs"
printf '  %-36s %12s %12s\n' "" "working set" private
for label in from changed later; do
  case $label in
  from) text="$change_from shown" ;;
  changed) text="$change_to, right after" ;;
  later) text="$change_to, $((change_wait_ms / 1000)) s later" ;;
  esac
  printf '  %-36s %12s %12s\n' "$text" "$(mb "$(result "mem-$label-ws" change)")" "$(mb "$(result "mem-$label-pf" change)")"
done
echo "  the change painted in $(result change -) ms ($(range change -)), handler $(result change-handled -) ms"

echo
echo "Targets (medians of the runs)"
printf '  %-56s %10s %10s  %s\n' figure measured target ""
target() { printf '  %-56s %10s %10s  %s\n' "$1" "$2" "<= $3" "$(verdict "$2" "$3")"; }
for f in "${jpegs[@]}"; do
  target "$f first / djpeg" "$(result ratio-first "$f")" 1.0
done
for f in "${baseline_jpegs[@]}"; do
  target "$f steady / djpeg" "$(result ratio-steady "$f")" 0.6
done
bare=$(result native "$bitmap")
target "$bitmap first / bare cost ($bare ms)" "$(result ratio-first "$bitmap")" 1.5
target "$bitmap steady / bare cost" "$(result ratio-steady "$bitmap")" 1.5
for f in "${names[@]}"; do
  shown=$(larger "$(result mem-first-ws "$f")" "$(result mem-steady-ws "$f")")
  target "$f shown, working set + MB" "$(mb "$shown")" "$(mb $(($(size_of "$f") + 2097152)))"
done
limit=$(mb $(($(size_of "$change_to") + 2097152)))
target "change to $change_to, right after, + MB" "$(mb "$(result mem-changed-ws change)")" "$limit"
target "change to $change_to, $((change_wait_ms / 1000)) s later, + MB" "$(mb "$(result mem-later-ws change)")" "$limit"
echo "  + MB: the working set above nothing shown; a picture shown: the larger of + first and + steady;"
echo "  memory targets: the picture's file + 2 MB"
