#!/usr/bin/env bash
# Preview benchmark: how long nuvelto takes from a change of selection to the
# picture painted in its preview box, under Wine, for large pictures; beside
# it the time Debian's djpeg needs to decode the same JPEG natively; and the
# program's memory: its peak, and what it holds once idle again.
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
#   bench-3840x2160.bmp    the same plasma as a 24-bit bitmap
#   reference.bmp          16 x 9 magenta: the small picture between the views
#
# One run of a picture (bench/probe/preview_modes.cpp, `views`) starts the
# program afresh on reference.bmp and times its first view of the picture
# ("first"); then it goes back to reference.bmp and to the picture again, 9
# times ("steady", the median of the 9). A choice is CB_SETCURSEL plus
# WM_COMMAND/CBN_SELCHANGE to the form, as a user's choice arrives, timed
# until three pixels of the box on the screen are no longer magenta. That
# span covers reading the file, the JPEG decode in the first WM_PAINT, the
# StretchBlt into the box and Wine putting the pixels on the X screen.
# "handler" is when the form's WM_COMMAND returned (file read, header read;
# for a bitmap, its pixels read). After the changes it reads the memory with
# the picture still shown, 5 s later ("shown": the spare memory has gone
# back by then); then it goes back to reference.bmp and reads the memory 5 s
# later ("idle").
#
# The first view pays for the pages that the program touches for the first
# time: the cost of a first write to a page is measured natively (a 256 MB
# mapping written a byte a page, median of 5) and printed beside the figures.
#
# djpeg: `djpeg -dct float -outfile /dev/null FILE` (PPM output), wall time,
# run 3 times right after each run of the program, so that both figures come
# from the same moments of the machine; a run's ratio is the program's time
# over the median of its djpeg runs. Figures are medians over the runs.
#
# Where the time goes: the program's reader (DecodeJpeg) and the same
# libjpeg build inside the probe under Wine ("decode"), decoding into a
# 24-bit bitmap section; that section shrunk into a 180 x 101 32-bit bitmap
# with StretchBlt (COLORONCOLOR) straight ("stretch"), or through a 180 x 101
# 24-bit bitmap first ("stretch 24"), as the box draws it.
#
# Memory: GetProcessMemoryInfo of the program, read by the probe. Wine 8
# fills it from the process's /proc status (server/process.c): the peak
# working set is VmHWM, the page-file usage RssAnon + VmSwap, and the "peak"
# page-file usage is the current one.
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
names=("${jpegs[@]}" bench-3840x2160.bmp)
changes=9
idle_ms=5000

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

# The cost of a first write to a page, natively, in microseconds.
fault_cost_us() {
  local source="$BENCH_WORK/fault_cost.c" exe="$BENCH_WORK/fault_cost"
  cat >"$source" <<'C'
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
  cc -O2 -o "$exe" "$source" && "$exe"
}
fault_us=$(fault_cost_us)

samples="$BENCH_WORK/samples"
: >"$samples"
bench_log "timing the preview: $BENCH_RUNS runs per picture, each a fresh program with $changes changes"
for ((run = 0; run < BENCH_RUNS; run++)); do
  for f in "${names[@]}"; do
    out=$(bench_probe views "$program_win" reference.bmp "$f" "$changes" "$idle_ms") ||
      { echo "$out" >&2; bench_log "the probe failed on $f"; exit 1; }
    awk -v f="$f" '
      $1 == "FIRST" { print "first", f, $3; print "first-handled", f, $5 }
      $1 == "MEMORY" { for (i = 3; i < NF; i += 2) print "memory-" $2 "-" $i, f, $(i + 1) }' <<<"$out" >>"$samples"
    for field in 3 5; do
      awk -v n="$field" '$1 == "STEADY" { print $n }' <<<"$out" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
    done | paste -sd' ' | awk -v f="$f" '{ print "steady", f, $1; print "steady-handled", f, $2 }' >>"$samples"
    if [[ $f == *.jpg ]]; then
      d=$(djpeg_median "$pictures/$f")
      echo "djpeg $f $d" >>"$samples"
      for kind in first steady; do
        t=$(awk -v k="$kind" -v f="$f" '$1 == k && $2 == f { v = $3 } END { print v }' "$samples")
        echo "ratio-$kind $f $(awk -v a="$t" -v b="$d" 'BEGIN { printf "%.3f", a / b }')" >>"$samples"
      done
    fi
  done
done
# result KIND NAME [min|max]: the median (or the extreme) of the runs' figures.
result() {
  awk -v kind="$1" -v name="$2" '$1 == kind && $2 == name { print $3 }' "$samples" | sort -g |
    awk -v kind="$1" -v pick="${3:-median}" '{ v[NR] = $1 } END {
      if (NR == 0) { print "-"; exit }
      m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
      if (pick == "min") m = v[1]; else if (pick == "max") m = v[NR]
      if (kind ~ /^memory/) printf "%.0f\n", m; else printf (kind ~ /^ratio/ ? "%.2f\n" : "%.1f\n"), m }'
}
declare -A djpeg_ms decode_ms stretch_ms via24_ms growth_direct growth_via24
field() { awk -v key="$1" -v n="$2" '$1 == key || ($1 == "RESULT" && $2 == key) { print $n }'; }
for f in "${jpegs[@]}"; do
  djpeg_ms[$f]=$(result djpeg "$f")
  out=$(bench_probe decode "$(wine_path "$pictures/$f")" "$BENCH_RUNS" direct) || { echo "$out" >&2; exit 1; }
  decode_ms[$f]=$(field decode 3 <<<"$out")
  stretch_ms[$f]=$(field stretch 3 <<<"$out")
  growth_direct[$f]=$(field PEAK-GROWTH 2 <<<"$out")
  out=$(bench_probe decode "$(wine_path "$pictures/$f")" "$BENCH_RUNS" via24) || { echo "$out" >&2; exit 1; }
  via24_ms[$f]=$(field stretch 3 <<<"$out")
  growth_via24[$f]=$(field PEAK-GROWTH 2 <<<"$out")
done

mb() { awk -v b="$1" 'BEGIN { printf "%.1f", b / 1048576 }'; }
size_of() { stat -c %s "$pictures/$1"; }

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

range() { echo "$(result "$1" "$2" min)-$(result "$1" "$2" max)"; }
echo
echo "Preview latency of the $NUVELTO_WINE_CONFIG configuration under Wine ($("$WINE_LOADER" --version)), median of $BENCH_RUNS runs, ms"
printf '%-21s %6s | %7s %8s %13s | %7s %8s %13s | %7s  %-16s %-16s\n' picture "file MB" \
  handler first "(min-max)" handler steady "(min-max)" djpeg "first/djpeg" "steady/djpeg"
for f in "${names[@]}"; do
  rf=-
  rs=-
  if [[ $f == *.jpg ]]; then
    rf="$(result ratio-first "$f") ($(range ratio-first "$f"))"
    rs="$(result ratio-steady "$f") ($(range ratio-steady "$f"))"
  fi
  printf '%-21s %6s | %7s %8s %13s | %7s %8s %13s | %7s  %-16s %-16s\n' "$f" "$(mb "$(size_of "$f")")" \
    "$(result first-handled "$f")" "$(result first "$f")" "($(range first "$f"))" \
    "$(result steady-handled "$f")" "$(result steady "$f")" "($(range steady "$f"))" \
    "$(result djpeg "$f")" "$rf" "$rs"
done
echo "  first: a fresh program's first view of the picture; steady: the median of $changes changes back and forth"
echo "  between reference.bmp and the picture; handler: the form's WM_COMMAND returned, painted: the box's pixels"
echo "  changed on the screen; djpeg: djpeg -dct float, native, the median of 3 right after each run"
echo "  targets: steady <= 0.6 x djpeg at 3840x2160 and 7680x4320 (measured $(result ratio-steady bench-3840x2160.jpg)," \
  "$(result ratio-steady bench-7680x4320.jpg)); first view <= 1.0 x (measured" \
  "$(result ratio-first bench-3840x2160.jpg), $(result ratio-first bench-7680x4320.jpg)), where a first write to a" \
  "page costs about 10 us (measured here: $fault_us us);"
echo "  bitmap 3840x2160 steady <= 30 ms (measured $(result steady bench-3840x2160.bmp))"

echo
echo "Where the time and memory go: the program's reader and libjpeg build inside the probe, under Wine, ms / MB"
printf '%-21s %8s %8s %12s %12s %12s %12s\n' picture decode "dec/djpeg" "stretch" "stretch 24" "peak+ " "peak+ 24"
for f in "${jpegs[@]}"; do
  printf '%-21s %8s %8s %12s %12s %12s %12s\n' "$f" "${decode_ms[$f]}" "$(ratio "${decode_ms[$f]}" "${djpeg_ms[$f]}")" \
    "${stretch_ms[$f]}" "${via24_ms[$f]}" "$(mb "${growth_direct[$f]}")" "$(mb "${growth_via24[$f]}")"
done
echo "  decode: DecodeJpeg into a 24-bit bitmap section; stretch: StretchBlt of it into a 180x101 32-bit bitmap,"
echo "  as the box is drawn; stretch 24: the same through a 180x101 24-bit bitmap first; peak+: the peak"
echo "  working set's rise over the probe's start, with each way of drawing"

echo
echo "Resident memory (working set) with each picture shown, MB (median of the runs)"
printf '  %-33s %8s %8s %8s %8s %10s %12s\n' picture nothing shown "+" file target "peak+ first"
for f in "${jpegs[@]}" bench-3840x2160.bmp; do
  before=$(result memory-before-working-set "$f")
  shown=$(result memory-shown-working-set "$f")
  peak=$(result memory-first-peak-working-set "$f")
  file=$(size_of "$f")
  printf '  %-33s %8s %8s %8s %8s %10s %12s\n' "$f" "$(mb "$before")" "$(mb "$shown")" "$(mb $((shown - before)))" \
    "$(mb "$file")" "$(mb $((before + file + 2097152)))" "$(mb $((peak - before)))"
done
echo "  nothing: reference.bmp (16 x 9) shown before the first view; shown: the picture shown for $((idle_ms / 1000)) s"
echo "  after $changes changes; +: shown minus nothing; target: nothing + the file + 2 MB (for the baseline JPEGs);"
echo "  peak+ first: the peak working set after the first view minus nothing, which for the progressive"
echo "  file includes libjpeg's buffer of coefficients while it decodes"
echo
echo "Memory held ${idle_ms} ms after going back to reference.bmp, MB (median of the runs): working set / private"
for f in "${names[@]}"; do
  printf '  %-21s %8s / %s   (before the first view: %s / %s)\n' "$f" \
    "$(mb "$(result memory-idle-working-set "$f")")" "$(mb "$(result memory-idle-pagefile "$f")")" \
    "$(mb "$(result memory-before-working-set "$f")")" "$(mb "$(result memory-before-pagefile "$f")")"
done
