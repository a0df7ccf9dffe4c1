#!/usr/bin/env bash
# Writes the fuzzers' seeds: small bitmaps and JPEGs drawn here with
# ImageMagick (and Debian's cjpeg for the JPEG codings ImageMagick does not
# write), one per header and pixel form the readers know; and the registry
# values and command lines of the text targets, one per form the program
# meets, written byte by byte.
#
#   make-seeds.sh FOLDER     writes FOLDER/TARGET/ for each target of
#                            targets.txt: FOLDER/bitmap/*.bmp,
#                            FOLDER/jpeg/*.jpg and the text targets' inputs
#
# Every random source has a fixed seed, so the same files come out each time.
set -euo pipefail

[ $# -eq 1 ] || { echo "usage: ${0##*/} FOLDER" >&2; exit 2; }
out=$1
convert=$(command -v convert) ||
  { echo "${0##*/}: ImageMagick's convert is missing from the PATH (scripts/setup.sh installs it)" >&2; exit 1; }
command -v cjpeg >/dev/null || { echo "${0##*/}: cjpeg is missing (libjpeg-turbo-progs)" >&2; exit 1; }
command -v python3 >/dev/null || { echo "${0##*/}: python3 is missing" >&2; exit 1; }

# A folder for each target of the list, targets.txt.
mapfile -t targets < <(sed -n 's/^\([a-z_][a-z_]*\).*/\1/p' "$(dirname "${BASH_SOURCE[0]}")/targets.txt")
for target in "${targets[@]}"; do rm -rf "${out:?}/$target" && mkdir -p "$out/$target"; done
bmp="$out/bitmap"
jpg="$out/jpeg"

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

# --- registry values and command lines --------------------------------------
# In the layouts of the targets' inputs (see each *_fuzzer.cpp). Double-byte
# names are in code page 932: 0x95 0x5C and 0x83 0x5C end in the byte of
# "\", 0x81 0x40 is the full-width blank.
python3 - "$out" <<'EOF'
import sys
out = sys.argv[1]
REG_SZ, REG_EXPAND_SZ, REG_BINARY, REG_DWORD, REG_MULTI_SZ = 1, 2, 3, 4, 7

def write(target, name, data):
    open(f"{out}/{target}/{name}", "wb").write(data)

# registered_path: the type, the current directory's number, the value's bytes.
paths = {
    "drive": b"C:\\WINDOWS\\Web\\Wallpaper\\Windows\\img0.jpg\0",
    "share": b"\\\\server\\share\\pics\\sea.jpg\0",
    "share-only": b"\\\\server\\share\0",
    "brackets": b"[C:\\Pictures\\sea.jpg]\0",
    "drive-relative": b"C:sea.jpg\0",
    "relative-no-zero": b"Windows\\img0.jpg",
    "root-folder": b"C:\\sea.jpg\0bytes after the zero",
    "copy": b"C:\\Users\\u\\AppData\\Roaming\\Microsoft\\Windows\\Themes\\TranscodedWallpaper\0",
    "copy-xp": b"C:\\Documents and Settings\\u\\Local Settings\\Application Data\\Microsoft\\Wallpaper1.bmp\0",
    "double-byte": b"C:\\\x95\x5C\\\x83\x5C.jpg\0",
    "double-byte-subfolder": b"D:\\\x95\x5C\x8E\xA6\\\x95\x5C\\img0.jpg\0",
    "western": b"C:\\Bilder\\caf\xE9\\\xC9t\xE9.jpg\0",
}
for number, (name, path) in enumerate(paths.items()):
    write("registered_path", name, bytes([REG_SZ, number % 4]) + path)
write("registered_path", "expandable", bytes([REG_EXPAND_SZ, 0]) + b"%SystemRoot%\\Web\\Wallpaper\\Theme1\\img13.jpg\0")
write("registered_path", "dword", bytes([REG_DWORD, 0]) + b"\x01\x00\x00\x00")
write("registered_path", "multi-string", bytes([REG_MULTI_SZ, 0]) + b"C:\\a.jpg\0C:\\b.jpg\0\0")

# converted_copy: 0 and the type of TranscodedImageCache, or 1 and the type of
# WallpaperSource, then the value's bytes.
def utf16(text):
    return text.encode("utf-16-le", "surrogatepass")

header = bytes(range(1, 25))  # no zero byte, so that a misplaced read finds text
sources = {
    "theme": "C:\\Windows\\Web\\Wallpaper\\Theme2\\img10.jpg",
    "share": "\\\\server\\share\\pics\\sea.jpg",
    "japanese": "C:\\Users\\\u8868\u793a\\\u30bd\u30d5\u30c8.jpg",
    "western": "C:\\Bilder\\caf\u00e9\\\u00c9t\u00e9.jpg",
    "yen": "C:\\\u00a5\\img.jpg",
    "beyond-both": "C:\\pics\\\U0001F600\u0100.jpg",
    "lone-surrogate": "C:\\pics\\\udc00.jpg",
}
for name, text in sources.items():
    write("converted_copy", f"cache-{name}", bytes([0, REG_BINARY]) + header + utf16(text + "\0junk"))
    write("converted_copy", f"source-{name}", bytes([1, REG_SZ]) + utf16(text + "\0"))
theme = sources["theme"]
write("converted_copy", "cache-no-nul", bytes([0, REG_BINARY]) + header + utf16(theme))
write("converted_copy", "cache-odd", bytes([0, REG_BINARY]) + header + utf16(theme + "\0") + b"x")
write("converted_copy", "cache-as-string", bytes([0, REG_SZ]) + header + utf16(theme + "\0"))
write("converted_copy", "source-expandable", bytes([1, REG_EXPAND_SZ]) + utf16("%SystemRoot%\\img0.jpg\0"))
write("converted_copy", "source-odd", bytes([1, REG_SZ]) + utf16(theme) + b"x")
write("converted_copy", "source-as-binary", bytes([1, REG_BINARY]) + utf16(theme + "\0"))

# command_line: the raw line.
lines = {
    "plain": b"nuvelto.exe R",
    "quoted-path": b"\"C:\\Program Files\\nuvelto.exe\" g",
    "quoted-letter": b"nuvelto.exe \"N\"",
    "empty-pairs": b"nuvelto.exe \"\" \"\"\t\"\" w",
    "joined-stretches": b"nuvelto.exe a\"b c\"d e",
    "unclosed": b"nuvelto.exe \"a b",
    "controls": b"nuvelto.exe\x01\x1fG\x02x",
    "double-byte": b"\x95\x5C.exe \x95\x5Ca \x81\x40 R",
    "lead-at-end": b"nuvelto.exe \x95",
    "western": b"C:\\caf\xE9 r",
    "nul": b"nuvelto.exe\0 R",
}
for name, line in lines.items():
    write("command_line", name, line)
EOF

for target in "${targets[@]}"; do
  echo "seeds: $(find "$out/$target" -type f | wc -l) for $target in $out/$target"
done
