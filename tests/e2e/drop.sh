#!/usr/bin/env bash
# A real drag from another program onto the windowed view opens the dropped picture
# in its folder.
source "$(dirname "$0")/common.bash"
e2e_setup "$1"
dragsource="$2"

mkdir pics other
solid pics/blue.jpg '#0000ff' 320x240
solid other/a.jpg '#00ff00' 320x240
solid other/red.jpg '#ff0000' 320x240
settings "ウィンドウスタイル=ウィンドウモード" "最後に見たフォルダ=$work/pics*" \
  "ウィンドウの幅=9000" "ウィンドウの高さ=6000" "ウィンドウの上端=1500" "ウィンドウの左端=3000"
start_viewer
cx=$((200 + 196)); cy=$((100 + 187))
wait_pixel "$cx" "$cy" "0,0,255"

"$dragsource" "$work/other/red.jpg" "$work/pics/blue.jpg" > dragsource.log 2>&1 &
source_pid=$!
trap 'kill "$source_pid" 2>/dev/null || true; e2e_cleanup' EXIT
xdotool search --sync --onlyvisible --pid "$source_pid" > /dev/null
xdotool mousemove 60 60
sleep 0.3
xdotool mousedown 1
sleep 0.3
for step in 1 2 3 4 5 6 7 8; do
  xdotool mousemove $((60 + step * 40)) $((60 + step * 28))
  sleep 0.15
done
xdotool mousemove "$cx" "$cy"
sleep 0.3
xdotool mousemove $((cx + 5)) $((cy + 5))
sleep 0.2
xdotool mouseup 1

# The viewer fetches the dropped data from the source after the drop: keep it running.
wait_pixel "$cx" "$cy" "255,0,0"
kill "$source_pid" 2>/dev/null || true
title="$(xdotool getwindowname "$window")"
[ "$title" = "ぴとりか $work/other -red.jpg-" ] || fail "caption: $title"
