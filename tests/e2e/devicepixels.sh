#!/usr/bin/env bash
# Screens of pixel ratio 1, 1.5 and 2 (Qt's scale factor): the windowed view keeps its
# size in device pixels at 15, 10 and 7.5 twips per pixel, and a picture of one-pixel
# columns shown at its natural size in mode A lands on the screen pixel for pixel.
source "$(dirname "$0")/common.bash"
e2e_setup "$1"

mkdir pics
# 200 x 100 pixels, the first column white, then black and white in turn.
convert -size 2x1 xc:black -fill white -draw 'point 0,0' -write mpr:pair +delete \
  -size 200x100 tile:mpr:pair -type TrueColor BMP3:pics/columns.bmp

# row X Y: grey values of 202 screen pixels from X, Y
row() { import -window root -crop "202x1+$1+$2" -depth 8 gray:- | od -An -v -tu1 | tr -s ' \n' ' '; }

# Black, the 200 columns white first, black: the picture's row between the background.
columns=" 0"
for i in $(seq 0 199); do columns+=" $(( i % 2 ? 0 : 255 ))"; done
columns+=" 0 "
background=" $(printf '0 %.0s' $(seq 202))"

# ratio, twips per pixel; the window at 3000, 1500 twips, 6000 x 4500; the display
# area 5895 x 4110 twips, the picture centred in it at (5895 - 200 tpp) / 2, (4110 - 100 tpp) / 2:
#   1   15   200,100 400x300   1447.5, 1305 twips: 96.5 -> 96, 87 pixels
#   1.5 10   300,150 600x450   1947.5, 1555 twips: 194.75 -> 195, 155.5 -> 156 pixels
#   2   7.5  400,200 800x600   2197.5, 1680 twips: 293, 224 pixels
for setup in "1 200 100 400x300 96 87" "1.5 300 150 600x450 195 156" "2 400 200 800x600 293 224"; do
  read -r ratio x y size px py <<< "$setup"
  settings "ウィンドウスタイル=ウィンドウモード" "画像表示モード=モードＡ（標準）" \
    "最後に見たフォルダ=$work/pics*" "最後に見た画像=columns.bmp*" \
    "ウィンドウの幅=6000" "ウィンドウの高さ=4500" "ウィンドウの上端=1500" "ウィンドウの左端=3000"
  QT_SCALE_FACTOR="$ratio" start_viewer
  geometry="$(xdotool getwindowgeometry "$window")"
  echo "$geometry" | grep -q "Position: $x,$y" || fail "ratio $ratio: window placed at: $geometry"
  echo "$geometry" | grep -q "Geometry: $size" || fail "ratio $ratio: window sized: $geometry"

  left=$((x + px)); top=$((y + py))
  wait_pixel "$left" "$((top + 50))" "255,255,255"
  for r in 0 50 99; do
    seen="$(row $((left - 1)) $((top + r)))"
    [ "$seen" = "$columns" ] || fail "ratio $ratio: picture row $r is$seen"
  done
  [ "$(row $((left - 1)) $((top - 1)))" = "$background" ] || fail "ratio $ratio: the row above the picture is not black"
  [ "$(row $((left - 1)) $((top + 100)))" = "$background" ] || fail "ratio $ratio: the row below the picture is not black"
  kill "$pid"; wait "$pid" 2>/dev/null || true; pid=""
done
