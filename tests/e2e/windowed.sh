#!/usr/bin/env bash
# The windowed view in a real window: opens where the settings say (a Wayland compositor
# places it itself), shows the remembered picture, steps on a click, and saves all eight
# keys through its Exit button, the place as stored where the window system keeps it.
source "$(dirname "$0")/common.bash"
e2e_setup "$1"

mkdir pics
solid pics/blue.jpg '#0000ff' 320x240
solid pics/green.jpg '#00ff00' 320x240
solid pics/red.jpg '#ff0000' 320x240
settings "ウィンドウスタイル=ウィンドウモード" "画像表示モード=モードＢ（拡大）" \
  "最後に見たフォルダ=$work/pics*" "最後に見た画像=green.jpg*" \
  "ウィンドウの幅=9000" "ウィンドウの高さ=6000" "ウィンドウの上端=1500" "ウィンドウの左端=3000"

start_viewer
# 9000 x 6000 twips at 15 twips per pixel: 600 x 400 pixels at 200, 100.
read -r wx wy ww wh <<< "$(window_rect "$window")"
[ "$ww $wh" = "600 400" ] || fail "window sized: $ww x $wh"
case "${E2E_PLATFORM:-x11}" in
  # The place is where the window manager put it, as the exit writes it.
  x11) [ "$wx $wy" = "200 100" ] || fail "window placed at: $wx, $wy" ;;
  xwayland) top=$((wy * 15)); left=$((wx * 15)) ;;
  # A Wayland client never learns its place: the stored one is kept. The compositor
  # draws the frame, so the toolkit starts no OpenGL driver to learn whether it could.
  wayland) ! grep -qE 'libEGL_mesa|_dri\.so' "/proc/$pid/maps" || fail "OpenGL started for a frame the compositor draws" ;;
esac

# The display area is 5895 x 5610 twips; its centre shows the remembered picture.
area_centre
wait_pixel "$cx" "$cy" "0,255,0"
title="$(window_title "$window")"
[ "$title" = "ぴとりか $work/pics -green.jpg-" ] || fail "caption: $title"

mouse_move "$cx" "$cy"
mouse_click 1
wait_pixel "$cx" "$cy" "255,0,0"

# The right hot zone reveals the Exit button at 7075, 5105 twips.
mouse_move $((wx + 560)) $((wy + 200))
mouse_move $((wx + 530)) $((wy + 355))
mouse_click 1
wait_gone

expected="$(printf '%s\r\n' "[設定]" "ウィンドウスタイル=ウィンドウモード" "画像表示モード=モードＢ（拡大）" \
  "最後に見たフォルダ=$work/pics*" "最後に見た画像=red.jpg*" \
  "ウィンドウの幅=9000" "ウィンドウの高さ=6000" "ウィンドウの上端=${top:-1500}" "ウィンドウの左端=${left:-3000}" \
  | iconv -f UTF-8 -t CP932 | od -c)"
actual="$(od -c "ぴとりかの設定.ini")"
[ "$expected" = "$actual" ] || fail "settings file: $(iconv -f CP932 -t UTF-8 ぴとりかの設定.ini)"
quiet_run
