#!/usr/bin/env bash
# Writes the fuzzers' seed pictures: small bitmaps and JPEGs drawn here with
# ImageMagick (and Debian's cjpeg for the JPEG codings ImageMagick does not
# write), one per header and pixel form the readers know.
#
#   make-seeds.sh FOLDER     writes FOLDER/bitmap/*.bmp and FOLDER/jpeg/*.jpg
#
# Every random source has a fixed seed, so the same files come out each time.
set -euo pipefail

[ $# -eq 1 ] || { echo "usage: ${0##*/} FOLDER" >&2; exit 2; }
out=$1
convert=$(command -v convert) ||
  { echo "${0##*/}: ImageMagick's convert is missing from the PATH (scripts/setup.sh installs it)" >&2; exit 1; }
command -v cjpeg >/dev/null || { echo "${0##*/}: cjpeg is missing (libjpeg-turbo-progs)" >&2; exit 1; }
command -v python3 >/dev/null || { echo "${0##*/}: python3 is missing" >&2; exit 1; }

bmp="$out/bitmap"
jpg="$out/jpeg"
rm -rf "$bmp" "$jpg"
mkdir -p "$bmp" "$jpg"

# A small colourful picture to start from; sizes are odd on purpose so that
# rows need padding.
plasma() { "$convert" -seed 17 -size "$1" plasma:'#2060a0-#f0c040' "${@:2}"; }

# --- bitmaps ---------------------------------------------------------------
# BMP3: 40-byte info header. BMP: 124-byte header (bit fields). BMP2: 12-byte core header.
"$convert" -size 13x7 pattern:checkerboard -type bilevel -strip "BMP3:$bmp/1bit-13x7.bmp"
"$convert" -size 1x1 xc:black -type bilevel -strip "BMP3:$bmp/1bit-1x1.bmp"
plasma 9x5 -colors 16 -type Palette -compress None -strip "BMP3:$bmp/4bit-9x5.bmp"
plasma 10x6 -colors 200 -type Palette -compress None -strip "BMP3:$bmp/8bit-10x6.bmp"
plasma 3x2 -colors 5 -type Palette -compress None -strip "BMP3:$bmp/palette-3x2-5colours.bmp"
plasma 10x6 -colors 200 -type Palette -compress RLE -strip "BMP3:$bmp/rle8-10x6.bmp"
"$convert" -size 31x4 gradient:red-blue -colors 8 -type Palette -compress RLE -strip "BMP3:$bmp/rle8-31x4-runs.bmp"
plasma 7x5 -define bmp:subtype=RGB555 -strip "BMP:$bmp/16bit-555-v5-7x5.bmp"
plasma 7x5 -define bmp:subtype=RGB565 -strip "BMP:$bmp/16bit-565-v5-7x5.bmp"
plasma 7x5 -alpha off -type TrueColor -strip "BMP3:$bmp/24bit-7x5.bmp"
plasma 1x1 -alpha off -type TrueColor -strip "BMP3:$bmp/24bit-1x1.bmp"
plasma 7x5 -alpha set -channel A -evaluate set 50% +channel -type TrueColorAlpha -strip "BMP:$bmp/32bit-v5-7x5.bmp"
plasma 7x5 -alpha off -type TrueColor -strip "BMP2:$bmp/core-24bit-7x5.bmp"
plasma 7x5 -colors 16 -type Palette -strip "BMP2:$bmp/core-4bit-7x5.bmp"

# Forms ImageMagick does not write, derived from its files.
python3 - "$bmp" <<'EOF'
import struct, sys
folder = sys.argv[1]

def read(name):
    return bytearray(open(f"{folder}/{name}", "rb").read())

# Top-down: a picture with its rows reversed and a negative height.
def top_down(source, bits, target):
    d = read(source)
    off, = struct.unpack_from("<I", d, 10)
    w, h = struct.unpack_from("<ii", d, 18)
    stride = (w * bits + 31) // 32 * 4
    rows = [d[off + i * stride: off + (i + 1) * stride] for i in range(h)]
    struct.pack_into("<i", d, 22, -h)
    d[off:off + h * stride] = b"".join(reversed(rows))
    open(f"{folder}/{target}", "wb").write(d)

top_down("24bit-7x5.bmp", 24, "24bit-topdown-7x5.bmp")
top_down("8bit-10x6.bmp", 8, "8bit-topdown-10x6.bmp")  # with a palette

# RLE4, 6 x 3, 16 colours: encoded runs, an absolute run, a delta, end of bitmap.
palette = b"".join(bytes((i * 16, 255 - i * 16, (i * 40) & 255, 0)) for i in range(16))
pixels = bytes([
    6, 0x12, 0, 0,                    # row 0: six pixels alternating 1, 2
    0, 4, 0x34, 0x56, 0, 0,           # row 1: absolute 3 4 5 6 (padded to a word)
    0, 2, 2, 0,                       # delta: two right, no rows down
    4, 0x77, 0, 1,                    # four pixels of 7, end of bitmap
])
header = struct.pack("<IiiHHIIiiII", 40, 6, 3, 1, 4, 2, len(pixels), 2835, 2835, 16, 0)
offset = 14 + len(header) + len(palette)
file = b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset) + header + palette + pixels
open(f"{folder}/rle4-6x3.bmp", "wb").write(file)

# 32-bit with a plain 40-byte info header and no bit fields.
w, h = 3, 2
pixels = b"".join(bytes((x * 80, y * 120, 200, 255)) for y in range(h) for x in range(w))
header = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 32, 0, len(pixels), 2835, 2835, 0, 0)
file = b"BM" + struct.pack("<IHHI", 54 + len(pixels), 0, 0, 54) + header + pixels
open(f"{folder}/32bit-rgb-3x2.bmp", "wb").write(file)

# Bit fields after a 40-byte info header (16-bit, 5-6-5).
w, h = 3, 2
pixels = b"".join(struct.pack("<H", (x * 10) << 11 | (y * 30) << 5 | 31) for y in range(h) for x in range(w)) + b"\0\0" * h
header = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 16, 3, len(pixels), 2835, 2835, 0, 0)
masks = struct.pack("<III", 0xF800, 0x07E0, 0x001F)
offset = 14 + 40 + 12
file = b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset) + header + masks + pixels
open(f"{folder}/16bit-bitfields-info-3x2.bmp", "wb").write(file)
EOF

# --- JPEGs -----------------------------------------------------------------
plasma 16x16 -quality 75 -strip "JPEG:$jpg/baseline-420-16x16.jpg"
plasma 13x7 -quality 90 -sampling-factor 1x1 -strip "JPEG:$jpg/baseline-444-13x7.jpg"
plasma 21x9 -quality 80 -sampling-factor 2x1 -strip "JPEG:$jpg/baseline-422-21x9.jpg"
plasma 1x1 -quality 90 -strip "JPEG:$jpg/baseline-1x1.jpg"
plasma 33x17 -quality 85 -interlace JPEG -strip "JPEG:$jpg/progressive-33x17.jpg"
plasma 9x9 -colorspace Gray -quality 85 -strip "JPEG:$jpg/grayscale-9x9.jpg"
plasma 17x8 -colorspace Gray -quality 85 -interlace JPEG -strip "JPEG:$jpg/grayscale-progressive-17x8.jpg"
plasma 8x8 -colorspace CMYK -quality 85 -strip "JPEG:$jpg/cmyk-8x8.jpg"
plasma 24x16 -quality 75 -define jpeg:optimize-coding=true "JPEG:$jpg/optimized-exif-24x16.jpg"
# Codings from cjpeg: restart markers, arithmetic coding, a 12-row strip.
plasma 24x24 -alpha off -strip ppm:- | cjpeg -quality 80 -restart 1B >"$jpg/restart-24x24.jpg"
plasma 24x24 -alpha off -strip ppm:- | cjpeg -quality 80 -arithmetic >"$jpg/arithmetic-24x24.jpg"
plasma 24x24 -alpha off -strip ppm:- | cjpeg -quality 80 -arithmetic -progressive >"$jpg/arithmetic-progressive-24x24.jpg"
plasma 40x12 -alpha off -strip ppm:- | cjpeg -quality 60 -sample 2x2,1x1,1x1 -smooth 10 >"$jpg/smoothed-40x12.jpg"

echo "seeds: $(ls "$bmp" | wc -l) bitmaps in $bmp, $(ls "$jpg" | wc -l) JPEGs in $jpg"
