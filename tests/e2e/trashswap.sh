#!/usr/bin/env bash
# Ctrl+Z puts back only the file that Delete moved: another file swapped into the trash
# in its place stays there, a notice says why, and the next Ctrl+Z reaches the move
# before it.
source "$(dirname "$0")/common.bash"
e2e_setup "$1"

mkdir pics
solid pics/a.jpg '#000000' 320x240
solid pics/b.jpg '#0000ff' 320x240
solid pics/c.jpg '#00ff00' 320x240
black="0,0,0"; blue="0,0,255"
export XDG_DATA_HOME="$work/data"
trash="$XDG_DATA_HOME/Trash"
settings "ウィンドウスタイル=ウィンドウモード" "画像表示モード=モードＢ（拡大）" \
  "最後に見たフォルダ=$work/pics*" "最後に見た画像=b.jpg*" \
  "ウィンドウの幅=9000" "ウィンドウの高さ=6000" "ウィンドウの上端=1500" "ウィンドウの左端=3000"

start_viewer
area_centre
wait_pixel "$cx" "$cy" "$blue"
mouse_move "$cx" "$cy"
key Delete
wait_pixel "$cx" "$cy" "0,255,0"
key Delete
# The last picture gone, the one before it shows: black, under the notice to come.
wait_pixel "$cx" "$cy" "$black"
[ -f "$trash/files/b.jpg" ] && [ -f "$trash/files/c.jpg" ] || fail "trash: $(ls -R "$trash")"

# Another program swaps a file of its own in for c.jpg.
rm "$trash/files/c.jpg"
solid "$trash/files/c.jpg" '#ff00ff' 320x240
key ctrl+z
wait_until says_something "$cx" "$cy" || fail "no notice for a file that is not the one moved"
[ ! -e pics/c.jpg ] || fail "the swapped-in file was put back"
[ -f "$trash/files/c.jpg" ] || fail "the swapped-in file left the trash"

key ctrl+z
wait_pixel "$cx" "$cy" "$blue"
[ -f pics/b.jpg ] && [ ! -e "$trash/files/b.jpg" ] || fail "the move before it did not come back: $(ls pics)"

key ctrl+q
wait_gone
quiet_run
