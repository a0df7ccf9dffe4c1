# shellcheck shell=bash
# The report of bench/preview.sh, which sources it once every figure is in
# its samples: the latency table, where the time goes, the memory with each
# picture shown and around the change, and the targets, each with "ok" or
# "MISSED". It reads preview.sh's variables (names, jpegs, baseline_jpegs,
# bitmap, the change's, pictures, fault_us, load_before, load_after,
# decode_ms, decode_growth) and its function result() over the samples.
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
# Targets, each printed with "ok" or "MISSED":
#   first view <= 1.0 x djpeg (1080p, 4K, 8K and the progressive 4K JPEG);
#   steady <= 0.6 x djpeg (the three baseline JPEGs);
#   the bitmap's first view and steady <= 1.5 x its bare cost;
#   working set above nothing shown, with each picture shown (the larger of
#   the first view's and the steady figure) <= the picture's file + 2 MB;
#   after the change to the 1080p JPEG, right after and 5 s later, <= that
#   JPEG's file + 2 MB.

# Set by preview.sh.
# shellcheck disable=SC2154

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
