#!/usr/bin/env bash
# Every format in real windows: with --formats=all a folder of one picture of each
# format lists them all, and both views show each in its colour, stepping through them;
# started as before, the same folder lists its JPEG alone. A PNG named as a JPEG opens
# as the PNG it is.
source "$(dirname "$0")/common.bash"
e2e_setup "$1"

mkdir pics
# The encoders' sources as plain 8-bit RGB: a one-colour palette is not every encoder's input.
for colour in red:ff0000 green:00ff00 blue:0000ff yellow:ffff00 magenta:ff00ff cyan:00ffff white:ffffff; do
  solid "PNG24:source-${colour%%:*}.png" "#${colour#*:}" 320x240
done
cp source-red.png pics/a.png
cwebp -quiet -lossless source-green.png -o pics/b.webp
avifenc -s 10 -l source-blue.png pics/c.avif > /dev/null
heif-enc -q 95 source-yellow.png -o pics/d.heic > /dev/null
cjxl -d 0 source-magenta.png pics/e.jxl > /dev/null 2>&1
convert source-cyan.png pics/f.tif
convert source-white.png pics/g.jpg
rm source-*.png
# Listed in name order: a.png first.
colours=("255,0,0" "0,255,0" "0,0,255" "255,255,0" "255,0,255" "0,255,255" "255,255,255")

# steps_through X Y: from the first picture (Home), the colours one after the other, a Space each
steps_through() {
  key Home
  for colour in "${colours[@]}"; do
    wait_pixel "$1" "$2" "$colour"
    key space
  done
}

settings "ウィンドウスタイル=ウィンドウモード" "画像表示モード=モードＢ（拡大）" \
  "最後に見たフォルダ=$work/pics*" "最後に見た画像=a.png*" \
  "ウィンドウの幅=9000" "ウィンドウの高さ=6000" "ウィンドウの上端=1500" "ウィンドウの左端=3000"
start_viewer --formats=all
area_centre
mouse_move "$cx" "$cy"
steps_through "$cx" "$cy"
# F11: the full-screen view steps through the same list.
key F11
window="$(find_window "$full_screen_title")"
[ -n "$window" ] || fail "F11 showed no full-screen view"
wait_until full_screen "$window" || fail "the view is not full screen"
read -r sx sy <<< "$(screen_centre)"
steps_through "$sx" "$sy"
key ctrl+q
wait_gone
quiet_run

# Started as before, only the JPEG is listed: a step comes back to it.
start_viewer "$work/pics/g.jpg"
wait_until full_screen "$window" || fail "the view is not full screen"
wait_pixel "$sx" "$sy" "255,255,255"
key space
wait_pixel "$sx" "$sy" "255,255,255"
key ctrl+q
wait_gone

# A PNG named as a JPEG opens as a PNG with every format chosen by the preferences file.
mkdir -p config/pitorika
printf 'formats = all\n' > config/pitorika/preferences
mkdir named
cp pics/a.png named/photo.jpg
XDG_CONFIG_HOME="$work/config" start_viewer "$work/named/photo.jpg"
wait_until full_screen "$window" || fail "the view is not full screen"
wait_pixel "$sx" "$sy" "255,0,0"
key ctrl+q
wait_gone
quiet_run
