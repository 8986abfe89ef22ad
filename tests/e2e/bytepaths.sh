#!/usr/bin/env bash
# Names that are not UTF-8: a picture given relative to a working folder whose name is
# not UTF-8 opens, the folder's bytes kept as they are.
source "$(dirname "$0")/common.bash"
e2e_setup "$1"

read -r cx cy <<< "$(screen_centre)"
folder=$'caf\xe9'
mkdir "$folder"
cd "$folder"
solid a.jpg '#00ff00' 320x240
settings "ウィンドウスタイル=フルスクリーンモード" "画像表示モード=モードＣ（最大化）"

start_viewer a.jpg
wait_pixel "$cx" "$cy" "0,255,0"
if grep -q "pitorika:" viewer.log; then fail "stderr: $(cat viewer.log)"; fi
