#!/usr/bin/env bash
# The full-screen view in a real window: covers the screen, steps with Space and the
# right button, scrolls in mode C, and saves four keys through its Exit button.
source "$(dirname "$0")/common.bash"
e2e_setup "$1"

read -r sw sh <<< "$(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2] }')"
mkdir pics
# A wide picture: in mode C it covers the screen's height and overflows its width.
convert -size 800x300 xc:'#0000ff' -fill '#ffff00' -draw 'rectangle 700,0 799,299' pics/a.jpg
solid pics/b.jpg '#00ff00' 320x240
solid pics/c.jpg '#ff0000' 320x240
settings "ウィンドウスタイル=フルスクリーンモード" "画像表示モード=モードＣ（最大化）" \
  "最後に見たフォルダ=$work/pics*" "最後に見た画像=b.jpg*"

start_viewer
geometry="$(xdotool getwindowgeometry "$window")"
echo "$geometry" | grep -q "Position: 0,0" || fail "window placed at: $geometry"
echo "$geometry" | grep -q "Geometry: ${sw}x${sh}" || fail "window sized: $geometry"

cx=$((sw / 2)); cy=$((sh / 2))
wait_pixel "$cx" "$cy" "0,255,0"
xdotool mousemove "$cx" "$cy" key space
wait_pixel "$cx" "$cy" "255,0,0"
xdotool click 3
wait_pixel "$cx" "$cy" "0,255,0"
xdotool key shift+space
wait_pixel "$cx" "$cy" "0,0,255"

# The yellow band at the picture's right end comes into view as Right scrolls.
edge=$((sw - 2))
wait_pixel "$edge" "$cy" "0,0,255"
for _ in $(seq 40); do xdotool key Right; done
wait_pixel "$edge" "$cy" "255,255,0"

# The Exit button sits in the bottom-right corner; the right hot zone shows it.
xdotool mousemove $((sw - 20)) $((sh / 2))
xdotool mousemove $((sw - 60)) $((sh - 16)) click 1
wait_gone

expected="$(printf '%s\r\n' "[設定]" "ウィンドウスタイル=フルスクリーンモード" "画像表示モード=モードＣ（最大化）" \
  "最後に見たフォルダ=$work/pics*" "最後に見た画像=a.jpg*" | iconv -f UTF-8 -t CP932 | od -c)"
actual="$(od -c "ぴとりかの設定.ini")"
[ "$expected" = "$actual" ] || fail "settings file: $(iconv -f CP932 -t UTF-8 ぴとりかの設定.ini)"
