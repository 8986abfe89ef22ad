#!/usr/bin/env bash
# Large pictures of every format open in their colours in both views: progressive JPEGs
# of 24 and 70 megapixels, a 24-megapixel bitmap of 24 bits a pixel and a 20-megapixel
# GIF. A file that is no picture says so on black, and stepping goes on past it.
source "$(dirname "$0")/common.bash"
e2e_setup "$1"

read -r sw sh <<< "$(display_size)"
mkdir pics
convert -size 6000x4000 xc:'#ff0000' ppm:- | cjpeg -progressive -outfile pics/a.jpg
convert -size 10240x6830 xc:'#00ff00' ppm:- | cjpeg -progressive -outfile pics/b.jpg
convert -size 6000x4000 xc:'#0000ff' -type TrueColor BMP3:pics/c.bmp
convert -size 5000x4000 xc:'#ffff00' pics/d.gif
printf 'no picture in here' > pics/e.jpg
settings "ウィンドウスタイル=フルスクリーンモード" "画像表示モード=モードＢ（拡大）" \
  "最後に見たフォルダ=$work/pics*" "最後に見た画像=a.jpg*" \
  "ウィンドウの幅=9000" "ウィンドウの高さ=6000" "ウィンドウの上端=1500" "ウィンドウの左端=3000"

start_viewer
fx=$((sw / 2)); fy=$((sh / 2))
mouse_move "$fx" "$fy"
for colour in "255,0,0" "0,255,0" "0,0,255" "255,255,0"; do
  wait_pixel "$fx" "$fy" "$colour"
  key space
done
wait_until says_something "$fx" "$fy" || fail "the full-screen view shows no notice for a file that is no picture"

# The window shows the same, then steps back past it.
key Escape
form1_gone() { ! shown "$full_screen_title"; }
wait_until form1_gone || fail "Escape left the full-screen view up"
window="$(find_window)"
area_centre
wait_until says_something "$cx" "$cy" || fail "the window shows no notice for a file that is no picture"
mouse_move "$cx" "$cy"
for colour in "255,255,0" "0,0,255" "0,255,0" "255,0,0"; do
  mouse_click 3
  wait_pixel "$cx" "$cy" "$colour"
done
kill -TERM "$pid"
wait_gone
quiet_run
