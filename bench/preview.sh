#!/usr/bin/env bash
# Preview benchmark: how long nuvelto takes from a change of selection to the
# picture painted in its preview box, under Wine, for large pictures; beside
# it the time Debian's djpeg needs to decode the same JPEG natively; and the
# program's peak memory with the 7680 x 4320 picture shown.
#
#   bench/preview.sh            (BENCH_RUNS=N for N runs per figure, default 5;
#                                NUVELTO_BENCH_NO_SETUP=1 skips scripts/setup.sh)
#
# Pictures (generated once into build/bench/pictures, fixed seeds):
#   bench-1920x1080.jpg, bench-3840x2160.jpg, bench-7680x4320.jpg
#       ImageMagick plasma, quality 90: photo-like detail everywhere
#   bench-3840x2160.bmp    the same plasma as a 24-bit bitmap
#   reference.bmp          16 x 9 magenta: shown before every timed choice
#
# How a choice is timed (bench/probe/preview_modes.cpp, `choose`): the program runs
# throughout, and one probe run per timed choice first chooses reference.bmp
# and waits until three pixels of the box are magenta on the screen; then it
# takes the time, chooses the picture (CB_SETCURSEL plus WM_COMMAND/
# CBN_SELCHANGE to the form, as a user's choice arrives) and polls the same
# pixels with GetPixel on the screen until none is magenta. That span covers
# reading the file, the JPEG decode in the first WM_PAINT, the StretchBlt
# into the box and Wine putting the pixels on the X screen. "handler" is
# when the form's WM_COMMAND returned (file read, header read; for a bitmap,
# the bitmap made), "painted" when the pixels changed.
#
# djpeg: `djpeg -dct float -outfile /dev/null FILE` (PPM output), wall time,
# run right after each timed choice of the same file, so that both figures
# come from the same moments of the machine. Figures are medians over the runs.
#
# Where the time goes: the program's own reader (DecodeJpeg) and the same
# libjpeg build inside the probe under Wine ("decode"), decoding into a
# 24-bit bitmap section as the program does; that section shrunk into a
# 180 x 101 32-bit bitmap with StretchBlt (COLORONCOLOR), as the box draws it
# ("stretch"), or through a 180 x 101 24-bit bitmap first ("stretch 24").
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
recipe="plasma seed 4711, quality 90, v1"
if [ "$(cat "$pictures/.recipe" 2>/dev/null)" != "$recipe" ]; then
  bench_log "drawing the benchmark pictures into $pictures (once; about a minute)"
  rm -rf "$pictures" && mkdir -p "$pictures"
  for size in 1920x1080 3840x2160 7680x4320; do
    convert -seed 4711 -size "$size" plasma: -alpha off "$pictures/plasma-$size.miff"
    convert "$pictures/plasma-$size.miff" -quality 90 -strip "JPEG:$pictures/bench-$size.jpg"
  done
  convert "$pictures/plasma-3840x2160.miff" -type TrueColor -strip "BMP3:$pictures/bench-3840x2160.bmp"
  convert -size 16x9 xc:'#ff00ff' -type TrueColor -strip "BMP3:$pictures/reference.bmp"
  rm -f "$pictures"/*.miff
  echo "$recipe" >"$pictures/.recipe"
fi
cp "$pictures"/*.jpg "$pictures"/*.bmp "$BENCH_WALLPAPER/"
BENCH_REGISTERED=reference.bmp
bench_start_server

jpegs=(bench-1920x1080.jpg bench-3840x2160.jpg bench-7680x4320.jpg)
names=("${jpegs[@]}" bench-3840x2160.bmp)

# The program runs throughout; each timed choice is one probe run, and each
# djpeg run of a JPEG follows its choice, so that both see the machine alike.
setsid "$WINE64" "$BENCH_ROOT/build/program/nuvelto.exe" </dev/null >"$BENCH_WORK/program.log" 2>&1 &
samples="$BENCH_WORK/samples"
: >"$samples"
bench_log "timing the preview, $BENCH_RUNS runs per picture"
for ((run = 0; run < BENCH_RUNS; run++)); do
  for f in "${names[@]}"; do
    out=$(bench_probe choose reference.bmp "$f") || { echo "$out" >&2; bench_log "the probe failed on $f"; exit 1; }
    awk -v f="$f" '$1 == "CHOSEN" { print "painted", f, $3; print "handled", f, $5 }' <<<"$out" >>"$samples"
    if [[ $f == *.jpg ]]; then
      start=$(date +%s%N)
      djpeg -dct float -outfile /dev/null "$pictures/$f" 2>/dev/null
      end=$(date +%s%N)
      djpeg=$(awk -v ns=$((end - start)) 'BEGIN { printf "%.1f", ns / 1e6 }')
      painted=$(awk '$1 == "CHOSEN" { print $3 }' <<<"$out")
      echo "djpeg $f $djpeg" >>"$samples"
      echo "ratio $f $(awk -v a="$painted" -v b="$djpeg" 'BEGIN { printf "%.3f", a / b }')" >>"$samples"
    fi
  done
done
bench_probe close >/dev/null || true
# result KIND NAME FIELD: FIELD 4 the median, 5 the minimum, 6 the maximum.
result() {
  awk -v kind="$1" -v name="$2" '$1 == kind && $2 == name { print $3 }' "$samples" | sort -g |
    awk -v kind="$1" -v field="$3" '{ v[NR] = $1 } END {
      if (NR == 0) exit
      m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
      f = kind == "ratio" ? "%.2f\n" : "%.1f\n"
      if (field == 4) printf f, m; else if (field == 5) printf f, v[1]; else printf f, v[NR] }'
}

declare -A djpeg_ms decode_ms stretch_ms via24_ms growth_direct growth_via24
field() { awk -v key="$1" -v n="$2" '$1 == key || ($1 == "RESULT" && $2 == key) { print $n }'; }
for f in "${jpegs[@]}"; do
  djpeg_ms[$f]=$(result djpeg "$f" 4)
  out=$(bench_probe decode "$(wine_path "$pictures/$f")" "$BENCH_RUNS" direct) || { echo "$out" >&2; exit 1; }
  decode_ms[$f]=$(field decode 3 <<<"$out")
  stretch_ms[$f]=$(field stretch 3 <<<"$out")
  growth_direct[$f]=$(field PEAK-GROWTH 2 <<<"$out")
  out=$(bench_probe decode "$(wine_path "$pictures/$f")" "$BENCH_RUNS" via24) || { echo "$out" >&2; exit 1; }
  via24_ms[$f]=$(field stretch 3 <<<"$out")
  growth_via24[$f]=$(field PEAK-GROWTH 2 <<<"$out")
done

# Memory, with the largest picture shown in a fresh run of the program.
memory_out=$(bench_probe memory "$BENCH_EXE_WIN" reference.bmp bench-7680x4320.jpg) ||
  { echo "$memory_out" >&2; bench_log "the memory probe failed"; exit 1; }
memory() { awk -v label="$1" -v key="$2" '$1 == "MEMORY" && $2 == label { for (i = 3; i < NF; i += 2) if ($i == key) print $(i + 1) }' <<<"$memory_out"; }

mb() { awk -v b="$1" 'BEGIN { printf "%.1f", b / 1048576 }'; }
size_of() { stat -c %s "$pictures/$1"; }

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

echo
echo "Preview latency under Wine ($("$WINE64" --version)), median of $BENCH_RUNS runs, ms"
printf '%-21s %7s %8s %8s %15s %8s  %s\n' picture "file MB" handler painted "(min-max)" djpeg "ratio (min-max)"
for f in "${names[@]}"; do
  painted=$(result painted "$f" 4)
  range="($(result painted "$f" 5)-$(result painted "$f" 6))"
  d=${djpeg_ms[$f]:--}
  r=-
  [ "$d" != - ] && r="$(result ratio "$f" 4) ($(result ratio "$f" 5)-$(result ratio "$f" 6))"
  printf '%-21s %7s %8s %8s %15s %8s  %s\n' "$f" "$(mb "$(size_of "$f")")" "$(result handled "$f" 4)" "$painted" "$range" "$d" "$r"
done
echo "  handler: the form's WM_COMMAND returned (file read, header read); painted: the box's pixels changed on the screen"
echo "  djpeg: djpeg -dct float, native, right after each choice; ratio: painted / djpeg of the same run"
echo "  target: ratio at 3840x2160 <= 1.20; measured $(result ratio bench-3840x2160.jpg 4) (median of the runs' ratios)"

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

decoded=$((7680 * 4320 * 3))
file=$(size_of bench-7680x4320.jpg)
limit=$(awk -v d="$decoded" -v f="$file" 'BEGIN { printf "%.0f", 1.3 * (d + f) }')
peak=$(memory shown peak-working-set)
before=$(memory before working-set)
echo
echo "Memory of the program with bench-7680x4320.jpg shown, MB"
printf '  %-52s %8s\n' "width x height x 3" "$(mb "$decoded")"
printf '  %-52s %8s\n' "file" "$(mb "$file")"
printf '  %-52s %8s\n' "target: 1.3 x (decoded + file)" "$(mb "$limit")"
printf '  %-52s %8s\n' "PeakWorkingSetSize" "$(mb "$peak")"
printf '  %-52s %8s\n' "PeakPagefileUsage" "$(mb "$(memory shown peak-pagefile)")"
printf '  %-52s %8s\n' "WorkingSetSize before the choice (reference.bmp shown)" "$(mb "$before")"
printf '  %-52s %8s\n' "WorkingSetSize / PagefileUsage with the picture shown" "$(mb "$(memory shown working-set)") / $(mb "$(memory shown pagefile)")"
printf '  %-52s %8s\n' "PeakWorkingSetSize minus the working set before" "$(mb $((peak - before)))"
echo "  target: peak <= 1.3 x (decoded + file); measured $(awk -v p="$peak" -v d="$decoded" -v f="$file" 'BEGIN { printf "%.2f", p / (d + f) }') x (decoded + file) by PeakWorkingSetSize, $(awk -v p="$((peak - before))" -v d="$decoded" -v f="$file" 'BEGIN { printf "%.2f", p / (d + f) }') x by its rise"
