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
# Memory and the targets: bench/preview-report.sh, which prints the report.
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
  local start end
  for _ in 1 2 3; do
    start=$(date +%s%N)
    djpeg -dct float -outfile /dev/null "$1" 2>/dev/null
    end=$(date +%s%N)
    echo $((end - start))
  done | sort -n | awk 'NR == 2 { printf "%.1f", $1 / 1e6 }'
}

# native NAME: compiles bench/native/NAME.c into BENCH_WORK/NAME.
native() { cc -O2 -o "$BENCH_WORK/$1" "$bench_here/native/$1.c"; }
native fault_cost
native read_cost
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


# shellcheck source-path=SCRIPTDIR source=preview-report.sh
. "$bench_here/preview-report.sh"
