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
area_centre
wait_pixel "$cx" "$cy" "0,0,255"

"${as_user[@]}" "$(user_copy "$dragsource")" "$work/other/red.jpg" "$work/pics/blue.jpg" > dragsource.log 2>&1 &
source_pid=$!
trap 'kill "$source_pid" 2>/dev/null || true; e2e_cleanup' EXIT
source_window="$(pid="$source_pid" find_window dragsource)"
[ -n "$source_window" ] || fail "no drag source window"
place_window "$source_window" 0 0
read -r sx sy _ _ <<< "$(pid="$source_pid" window_rect "$source_window")"
mouse_move $((sx + 60)) $((sy + 60))
mouse_down 1
for step in 1 2 3 4 5 6 7 8; do
  mouse_move $((sx + 60 + (cx - sx - 60) * step / 8)) $((sy + 60 + (cy - sy - 60) * step / 8))
  sleep 0.15
done
mouse_move $((cx + 5)) $((cy + 5))
sleep 0.2
mouse_up 1

# The viewer fetches the dropped data from the source after the drop: keep it running.
wait_pixel "$cx" "$cy" "255,0,0"
kill "$source_pid" 2>/dev/null || true
title="$(window_title "$window")"
[ "$title" = "ぴとりか $work/other -red.jpg-" ] || fail "caption: $title"
quiet_run
