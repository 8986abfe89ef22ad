#!/usr/bin/env bash
# Looking closer, in the windowed view in display mode B: 1 shows a fine checkerboard's
# pixels one to one under the pointer; Ctrl and the wheel zoom at the pointer; the middle
# button is a loupe while held; a drag pans the zoomed picture and a click steps; a locked
# zoom keeps a detail in place across steps; R turns the picture on screen.
source "$(dirname "$0")/common.bash"
e2e_setup "$1"

mkdir pics
# 1000 x 800, each pixel black or white unlike its four neighbours.
convert -size 2x2 xc:black -fill white -draw 'point 0,0' -draw 'point 1,1' -write mpr:cell +delete \
  -size 1000x800 tile:mpr:cell -type TrueColor BMP3:pics/a-checker.bmp
# 1000 x 800 of one colour with a red 40 x 40 mark around (560, 240), far enough from the
# edges that the zooms below keep it under the pointer.
marked() { convert -size 1000x800 "xc:$2" -fill red -draw 'rectangle 540,220 579,259' -type TrueColor "BMP3:pics/$1"; }
marked b-mark.bmp gray50
solid pics/c-blue.bmp blue 1000x800
for colour in lime yellow cyan magenta; do marked "d-lock-$colour.bmp" "$colour"; done
# 300 x 200: the top half red, the bottom half blue.
convert -size 300x100 xc:red -size 300x100 xc:blue -append -type TrueColor BMP3:pics/e-turn.bmp

red="255,0,0"; grey="127,127,127"; blue="0,0,255"
# What is under the pointer is looked at 4 pixels up and to the left of it, off the cursor.

# The window at 200, 100 pixels, 9000 x 6000 twips: a display area of 8895 x 5610 twips,
# 593 x 374 pixels. A picture of 1000 x 800 fits at 0.4675: 467.5 x 374 from 62.75, 0.
open_on() {
  settings "ウィンドウスタイル=ウィンドウモード" "画像表示モード=モードＢ（拡大）" \
    "最後に見たフォルダ=$work/pics*" "最後に見た画像=$1*" \
    "ウィンドウの幅=9000" "ウィンドウの高さ=6000" "ウィンドウの上端=1500" "ウィンドウの左端=3000"
  start_viewer
  area_centre 8895 5610
}
close_viewer() { kill "$pid"; wait "$pid" 2>/dev/null || true; pid=""; }

# row X Y N: grey values of N pixels from X, Y; column the same downwards
row() { grab "$1" "$2" "$3" 1 gray | od -An -v -tu1 | tr -s ' \n' ' '; }
column() { grab "$1" "$2" 1 "$3" gray | od -An -v -tu1 | tr -s ' \n' ' '; }
# one_to_one VALUES: black and white in turn
alternating='^ ((0 255 )+|(255 0 )+)$'
one_to_one() { [[ "$1" =~ $alternating ]]; }
# blended VALUES: no black or white among them: the fit's grey
extreme=' (0|255) '
blended() { ! [[ "$1" =~ $extreme ]]; }
# Up and to the left of the pointer, where a compositor's screenshot has no cursor.
near_pointer() { row $((cx - 16)) $((cy - 4)) 12; }
pixels_one_to_one() { one_to_one "$(near_pointer)" && one_to_one "$(column $((cx - 4)) $((cy - 16)) 12)"; }
pixels_blended() { blended "$(near_pointer)"; }

# The checkerboard: blended at the fit, one to one at 100 % under the pointer, and the
# loupe shows it one to one while the middle button is held.
open_on a-checker.bmp
wait_until pixels_blended || fail "the fitted checkerboard is not blended: $(near_pointer)"
mouse_move "$cx" "$cy"
mouse_down 2
wait_until pixels_one_to_one || fail "the loupe does not show the pixels: $(near_pointer)"
mouse_up 2
wait_until pixels_blended || fail "the fit is not back after the loupe: $(near_pointer)"
key 1
wait_until pixels_one_to_one || fail "1 does not show the pixels one to one: $(near_pointer)"
key 0
wait_until pixels_blended || fail "0 does not go back to the fit: $(near_pointer)"
close_viewer

# The mark at the fit: 18.7 pixels square around 62.75 + 560 x 0.4675, 240 x 0.4675.
open_on b-mark.bmp
mx=$((wx + 324)); my=$((wy + 112))
mouse_move "$mx" "$my"
wait_pixel $((mx - 4)) $((my - 4)) "$red"
wait_pixel $((mx + 16)) "$my" "$grey"
# Three notches in: 0.4675 x 2.83 = 1.32, the mark 53 pixels square, still under the pointer.
ctrl_wheel 4 3
wait_pixel $((mx + 16)) "$my" "$red"
wait_pixel $((mx - 4)) $((my - 4)) "$red"
wait_pixel $((mx + 16)) $((my + 16)) "$red"
wait_pixel $((mx + 32)) "$my" "$grey"

# At 100 % the mark is 40 pixels square under the pointer; a drag of 60 pixels to the
# left takes it along, and a click that stays put steps to the blue picture.
key 1
wait_pixel $((mx + 16)) "$my" "$red"
wait_pixel $((mx + 24)) "$my" "$grey"
mouse_down 1
for dx in 10 20 30 40 50 60; do mouse_move $((mx - dx)) "$my"; done
mouse_up 1
wait_pixel $((mx - 60)) "$my" "$red"
wait_pixel $((mx - 4)) $((my - 4)) "$grey"
mouse_click 1
wait_pixel $((mx - 4)) $((my - 4)) "$blue"
close_viewer

# Locked at 100 % over the mark, three steps show each picture's mark in the same place.
open_on d-lock-cyan.bmp
mouse_move "$mx" "$my"
wait_pixel $((mx - 4)) $((my - 4)) "$red"
key 1
wait_pixel $((mx + 24)) "$my" "0,255,255"
key l
for colour in "0,255,0" "255,0,255" "255,255,0"; do
  key space
  wait_pixel $((mx + 24)) "$my" "$colour"
  wait_pixel $((mx - 4)) $((my - 4)) "$red"
  wait_pixel $((mx - 16)) $((my + 16)) "$red"
done
close_viewer

# R: the picture turns a quarter clockwise, its red top now on the right.
open_on e-turn.bmp
wait_pixel "$cx" $((cy - 60)) "$red"
wait_pixel "$cx" $((cy + 60)) "$blue"
key r
wait_pixel $((cx + 60)) "$cy" "$red"
wait_pixel $((cx - 60)) "$cy" "$blue"
close_viewer
quiet_run
