#!/usr/bin/env bash
# Draws the demo desktop pictures with ImageMagick into a folder laid out as
# today's systems lay out their picture folder, most pictures in subfolders:
#   Windows/img0.jpg    1920x1080 JPEG        gradient with overlapping ellipses
#   Theme1/aurora.bmp   800x600   24-bit BMP  gradient with soft vertical bands
#   Theme1/plasma.bmp   1024x768  24-bit BMP  plasma fractal (fixed seed)
#   Theme2/haze.jpg     1280x1024 JPEG        small plasma blurred and enlarged
#   Theme2/dusk.jpg     1600x900  JPEG        evening gradient with a low sun
#   shapes.bmp          640x480   24-bit BMP  simple shapes on a flat colour
#   tiles.bmp           512x512   24-bit BMP  a checkerboard in two blues
# The same files come out every time: every random source has a fixed seed.
#
# usage: make-demo-pictures.sh FOLDER
set -euo pipefail

[ $# -eq 1 ] || { echo "usage: ${0##*/} FOLDER" >&2; exit 2; }
out=$1
mkdir -p "$out/Windows" "$out/Theme1" "$out/Theme2"
convert=$(command -v convert) ||
  { echo "${0##*/}: ImageMagick's convert is missing from the PATH (scripts/setup.sh installs it)" >&2; exit 1; }

# BMPs: BMP3 writes the classic BITMAPINFOHEADER; TrueColor without alpha
# keeps 24 bits per pixel even for a picture with few colours.
"$convert" -size 800x600 gradient:'#0b1d3a-#e8875a' \
  \( -size 600x800 gradient:'#c0c0c0-#404040' -rotate 90 -evaluate sine 2 \) \
  -compose softlight -composite -alpha off -type TrueColor -strip "BMP3:$out/Theme1/aurora.bmp"

"$convert" -seed 4711 -size 1024x768 plasma:'#2f6f8f-#f2d16b' \
  -alpha off -type TrueColor -strip "BMP3:$out/Theme1/plasma.bmp"

"$convert" -size 640x480 xc:'#a6caf0' \
  -fill '#f0f0f0' -stroke '#303030' -strokewidth 3 -draw 'rectangle 40,40 300,220' \
  -fill '#d04040' -draw 'circle 460,150 460,60' \
  -fill '#40a040' -draw 'polygon 80,440 220,260 360,440' \
  -fill '#4060c0' -draw 'roundrectangle 400,300 600,440 20,20' \
  -fill none -stroke '#ffffff' -strokewidth 6 -draw 'line 20,470 620,250' \
  -alpha off -type TrueColor -strip "BMP3:$out/shapes.bmp"

"$convert" -size 1920x1080 gradient:'#f7d9a8-#b0562a' \
  -fill '#00000030' -stroke none \
  -draw 'ellipse 500,900 900,260 180,360' \
  -draw 'ellipse 1400,980 1000,300 180,360' \
  -fill '#ffffff60' -draw 'circle 1500,260 1500,160' \
  -alpha off -strip -quality 90 "JPEG:$out/Windows/img0.jpg"

"$convert" -seed 1234 -size 320x256 plasma:'#204060-#c0e0a0' -blur 0x3 \
  -filter point -resize 1280x1024! -blur 0x2 \
  -alpha off -strip -quality 90 "JPEG:$out/Theme2/haze.jpg"

"$convert" -size 1600x900 gradient:'#1c2450-#f08a4b' \
  -fill '#ffd27a' -stroke none -draw 'circle 1100,700 1100,610' \
  -fill '#101828' -draw 'rectangle 0,760 1600,900' \
  -alpha off -strip -quality 90 "JPEG:$out/Theme2/dusk.jpg"

"$convert" -size 512x512 pattern:checkerboard -fill '#2a5caa' -opaque black -fill '#9cc3f0' -opaque white \
  -alpha off -type TrueColor -strip "BMP3:$out/tiles.bmp"

# Fail loudly if ImageMagick ever writes something else.
for f in Theme1/aurora.bmp Theme1/plasma.bmp shapes.bmp tiles.bmp; do
  bits=$(od -An -tu2 -j28 -N2 "$out/$f" | tr -d ' ')
  [ "$bits" = 24 ] || { echo "${0##*/}: $f has $bits bits per pixel, not 24" >&2; exit 1; }
done
echo "demo pictures in $out: Windows/img0.jpg Theme1/aurora.bmp Theme1/plasma.bmp Theme2/haze.jpg Theme2/dusk.jpg shapes.bmp tiles.bmp"
