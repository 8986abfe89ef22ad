#!/usr/bin/env bash
# The picture on screen at exit is kept among the user's cached files, and the next
# start on it shows it; a picture written anew since is shown as it is now, not as kept,
# and a start given another picture to open shows that one.
source "$(dirname "$0")/common.bash"
e2e_setup "$1"

read -r cx cy <<< "$(screen_centre)"
kept="$XDG_CACHE_HOME/pitorika/shown-at-exit"
mkdir pics
solid pics/a.jpg '#ff0000' 320x240
solid pics/b.jpg '#00ff00' 320x240
settings "ウィンドウスタイル=フルスクリーンモード" "画像表示モード=モードＢ（拡大）" \
  "最後に見たフォルダ=$work/pics*" "最後に見た画像=a.jpg*"

# Ended as a logout ends it, on the picture it started on.
start_viewer
wait_pixel "$cx" "$cy" "255,0,0"
kill -TERM "$pid"
wait_gone
[ -s "$kept" ] || fail "nothing kept at exit"
[ "$(stat -c %a "$kept")" = 600 ] || fail "kept picture readable by others: $(stat -c %a "$kept")"

start_viewer
wait_pixel "$cx" "$cy" "255,0,0"
xdotool mousemove "$cx" "$cy" key space
wait_pixel "$cx" "$cy" "0,255,0"
xdotool key shift+space
wait_pixel "$cx" "$cy" "255,0,0"
kill -TERM "$pid"
wait_gone

# The kept picture's file written anew: the start decodes it.
solid pics/a.jpg '#0000ff' 320x240
start_viewer
wait_pixel "$cx" "$cy" "0,0,255"
kill -TERM "$pid"
wait_gone

# Given another picture to open, the start shows that one, not the remembered one it kept.
start_viewer "$work/pics/b.jpg"
wait_pixel "$cx" "$cy" "0,255,0"
kill -TERM "$pid"
wait_gone
