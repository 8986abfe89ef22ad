#!/usr/bin/env bash
# The full-screen view in a real window: covers the screen, full screen to the window
# system, steps with Space and the right button, scrolls in mode C, shows its panels at
# the screen's edges, and saves four keys through its Exit button.
source "$(dirname "$0")/common.bash"
e2e_setup "$1"

read -r sw sh <<< "$(display_size)"
mkdir pics
# A wide picture: in mode C it covers the screen's height and overflows its width.
convert -size 800x300 xc:'#0000ff' -fill '#ffff00' -draw 'rectangle 700,0 799,299' pics/a.jpg
solid pics/b.jpg '#00ff00' 320x240
solid pics/c.jpg '#ff0000' 320x240
settings "ウィンドウスタイル=フルスクリーンモード" "画像表示モード=モードＣ（最大化）" \
  "最後に見たフォルダ=$work/pics*" "最後に見た画像=b.jpg*"

start_viewer
wait_until full_screen "$window" || fail "the view is not full screen"
rect="$(window_rect "$window")"
[ "$rect" = "0 0 $sw $sh" ] || fail "the view covers $rect of a ${sw}x$sh screen"

read -r cx cy <<< "$(screen_centre)"
wait_pixel "$cx" "$cy" "0,255,0"
mouse_move "$cx" "$cy"
key space
wait_pixel "$cx" "$cy" "255,0,0"
mouse_click 3
wait_pixel "$cx" "$cy" "0,255,0"
key shift+space
wait_pixel "$cx" "$cy" "0,0,255"

# The yellow band at the picture's right end comes into view as Right scrolls.
edge=$((sw - 2))
wait_pixel "$edge" "$cy" "0,0,255"
for _ in $(seq 40); do key Right; done
wait_pixel "$edge" "$cy" "255,255,0"

# The hot zones show the folder list at the screen's left edge and the picture list at
# its right edge, white over the picture.
mouse_move 10 "$cy"
wait_pixel 60 "$cy" "255,255,255"
mouse_move $((sw - 20)) "$cy"
wait_pixel $((sw - 60)) "$cy" "255,255,255"

# The Exit button sits in the bottom-right corner.
mouse_move $((sw - 60)) $((sh - 16))
mouse_click 1
wait_gone

expected="$(printf '%s\r\n' "[設定]" "ウィンドウスタイル=フルスクリーンモード" "画像表示モード=モードＣ（最大化）" \
  "最後に見たフォルダ=$work/pics*" "最後に見た画像=a.jpg*" | iconv -f UTF-8 -t CP932 | od -c)"
actual="$(od -c "ぴとりかの設定.ini")"
[ "$expected" = "$actual" ] || fail "settings file: $(iconv -f CP932 -t UTF-8 ぴとりかの設定.ini)"
quiet_run
