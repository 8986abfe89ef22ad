#!/usr/bin/env bash
# Screens of pixel ratio 1, 1.5 and 2 (the toolkit's scale factor on X, the output's
# scale under a Wayland compositor, which offers whole scales to this toolkit): the
# windowed view keeps its size in device pixels at 15, 10 and 7.5 twips per pixel, and
# a picture of one-pixel columns shown at its natural size in mode A lands on the screen
# pixel for pixel.
source "$(dirname "$0")/common.bash"
e2e_setup "$1"

mkdir pics
# 200 x 100 pixels, the first column white, then black and white in turn.
convert -size 2x1 xc:black -fill white -draw 'point 0,0' -write mpr:pair +delete \
  -size 200x100 tile:mpr:pair -type TrueColor BMP3:pics/columns.bmp

# row X Y: grey values of 202 device pixels of the screen from X, Y
row() { grab_device "$1" "$2" 202 1 gray | od -An -v -tu1 | tr -s ' \n' ' '; }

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
setups=("1 200 100 400x300 96 87" "1.5 300 150 600x450 195 156" "2 400 200 800x600 293 224")
[ "${E2E_PLATFORM:-x11}" = wayland ] && setups=("${setups[0]}" "${setups[2]}")
for setup in "${setups[@]}"; do
  read -r ratio x y size px py <<< "$setup"
  settings "ウィンドウスタイル=ウィンドウモード" "画像表示モード=モードＡ（標準）" \
    "最後に見たフォルダ=$work/pics*" "最後に見た画像=columns.bmp*" \
    "ウィンドウの幅=6000" "ウィンドウの高さ=4500" "ウィンドウの上端=1500" "ウィンドウの左端=3000"
  if [ "${E2E_PLATFORM:-x11}" = wayland ]; then
    # The compositor places the window, in its own units of the output's scale.
    set_scale "$ratio"
    start_viewer
    read -r wx wy ww wh <<< "$(window_rect "$window")"
    x=$((wx * ratio)); y=$((wy * ratio)); seen="$((ww * ratio))x$((wh * ratio))"
  else
    QT_SCALE_FACTOR="$ratio" start_viewer
    read -r wx wy ww wh <<< "$(window_rect "$window")"
    [ "$wx,$wy" = "$x,$y" ] || fail "ratio $ratio: window placed at: $wx,$wy"
    seen="${ww}x$wh"
  fi
  [ "$seen" = "$size" ] || fail "ratio $ratio: window sized: $seen"

  left=$((x + px)); top=$((y + py))
  wait_pixel_device "$left" "$((top + 50))" "255,255,255"
  for r in 0 50 99; do
    seen="$(row $((left - 1)) $((top + r)))"
    [ "$seen" = "$columns" ] || fail "ratio $ratio: picture row $r is$seen"
  done
  [ "$(row $((left - 1)) $((top - 1)))" = "$background" ] || fail "ratio $ratio: the row above the picture is not black"
  [ "$(row $((left - 1)) $((top + 100)))" = "$background" ] || fail "ratio $ratio: the row below the picture is not black"
  kill "$pid"; wait "$pid" 2>/dev/null || true; pid=""
done
quiet_run
