#!/usr/bin/env bash
# The keys and the wheel a desktop adds, in real windows: Page Down and Page Up, End
# and Home, the wheel over the picture, F11 into the full-screen view and Escape out of
# it, and Ctrl+Q ending the program with the settings written as by the Exit button.
source "$(dirname "$0")/common.bash"
e2e_setup "$1"

read -r sw sh <<< "$(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2] }')"
mkdir pics
solid pics/a.jpg '#0000ff' 320x240
solid pics/b.jpg '#00ff00' 320x240
solid pics/c.jpg '#ff0000' 320x240
solid pics/d.jpg '#ffff00' 320x240
settings "ウィンドウスタイル=ウィンドウモード" "画像表示モード=モードＢ（拡大）" \
  "最後に見たフォルダ=$work/pics*" "最後に見た画像=b.jpg*" \
  "ウィンドウの幅=9000" "ウィンドウの高さ=6000" "ウィンドウの上端=1500" "ウィンドウの左端=3000"
blue="0,0,255"; green="0,255,0"; red="255,0,0"; yellow="255,255,0"

start_viewer
# The centre of the windowed view's display area, as in windowed.sh.
cx=$((200 + 196)); cy=$((100 + 187))
wait_pixel "$cx" "$cy" "$green"
xdotool mousemove "$cx" "$cy"

xdotool key Next;  wait_pixel "$cx" "$cy" "$red"
xdotool key Prior; wait_pixel "$cx" "$cy" "$green"
xdotool key End;   wait_pixel "$cx" "$cy" "$yellow"
xdotool key Home;  wait_pixel "$cx" "$cy" "$blue"
# Wheel down (button 5) goes forward, wheel up (button 4) back.
xdotool click 5;   wait_pixel "$cx" "$cy" "$green"
xdotool click 5;   wait_pixel "$cx" "$cy" "$red"
xdotool click 4;   wait_pixel "$cx" "$cy" "$green"

# F11: the full-screen view covers the screen, full-screen and out of the taskbar to
# the window manager.
xdotool key F11
full="$(xdotool search --sync --onlyvisible --name '^Form1$' | head -n1)"
geometry="$(xdotool getwindowgeometry "$full")"
echo "$geometry" | grep -q "Geometry: ${sw}x${sh}" || fail "full-screen view sized: $geometry"
states="$(xprop -id "$full" _NET_WM_STATE)"
for state in _NET_WM_STATE_FULLSCREEN _NET_WM_STATE_SKIP_TASKBAR; do
  echo "$states" | grep -q "$state" || fail "full-screen view without $state: $states"
done
fx=$((sw / 2)); fy=$((sh / 2))
wait_pixel "$fx" "$fy" "$green"
xdotool mousemove "$fx" "$fy" click 5
wait_pixel "$fx" "$fy" "$red"

# Escape with the settings menu open (a right click on the Exit button, which the right
# hot zone reveals) only closes the menu.
windows="$(xdotool search --onlyvisible --pid "$pid" | wc -l)"
xdotool mousemove $((sw - 20)) "$fy"
xdotool mousemove $((sw - 60)) $((sh - 16)) click 3
for _ in $(seq 100); do
  [ "$(xdotool search --onlyvisible --pid "$pid" | wc -l)" -gt "$windows" ] && break
  sleep 0.1
done
[ "$(xdotool search --onlyvisible --pid "$pid" | wc -l)" -gt "$windows" ] || fail "no menu opened"
xdotool key Escape
for _ in $(seq 100); do
  [ "$(xdotool search --onlyvisible --pid "$pid" | wc -l)" -eq "$windows" ] && break
  sleep 0.1
done
[ "$(xdotool search --onlyvisible --pid "$pid" | wc -l)" -eq "$windows" ] || fail "Escape left the menu open"
sleep 0.5
xdotool search --onlyvisible --name '^Form1$' > /dev/null || fail "Escape with the menu open left the full-screen view"
xdotool mousemove "$fx" "$fy"

# Escape: back to the window, which shows what the full-screen view showed.
xdotool key Escape
for _ in $(seq 100); do
  xdotool search --onlyvisible --name '^Form1$' > /dev/null || break
  sleep 0.1
done
xdotool search --onlyvisible --name '^Form1$' > /dev/null && fail "Escape left the full-screen view up"
wait_pixel "$cx" "$cy" "$red"

# F11 once more, then Ctrl+Q from the full-screen view.
xdotool key F11
xdotool search --sync --onlyvisible --name '^Form1$' > /dev/null
wait_pixel "$fx" "$fy" "$red"
xdotool key ctrl+q
wait_gone

expected="$(printf '%s\r\n' "[設定]" "ウィンドウスタイル=フルスクリーンモード" "画像表示モード=モードＢ（拡大）" \
  "最後に見たフォルダ=$work/pics*" "最後に見た画像=c.jpg*" \
  "ウィンドウの幅=9000" "ウィンドウの高さ=6000" "ウィンドウの上端=1500" "ウィンドウの左端=3000" \
  | iconv -f UTF-8 -t CP932 | od -c)"
actual="$(od -c "ぴとりかの設定.ini")"
[ "$expected" = "$actual" ] || fail "settings file: $(iconv -f CP932 -t UTF-8 ぴとりかの設定.ini)"
