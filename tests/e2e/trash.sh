#!/usr/bin/env bash
# Delete moves the picture on screen to the trash and shows the next; Ctrl+Z puts it
# back; a held Delete moves one picture; the settings at exit name the picture then on
# screen; a folder that cannot be changed keeps its picture, with a notice.
source "$(dirname "$0")/common.bash"
e2e_setup "$1"

mkdir pics
solid pics/a.jpg '#0000ff' 320x240
solid "pics/b c.jpg" '#00ff00' 320x240
solid pics/d.jpg '#ff0000' 320x240
solid pics/e.jpg '#ffff00' 320x240
blue="0,0,255"; green="0,255,0"; red="255,0,0"; yellow="255,255,0"
# The home's trash, among the test's own files and on the pictures' file system.
export XDG_DATA_HOME="$work/data"
trash="$XDG_DATA_HOME/Trash"
settings "ウィンドウスタイル=ウィンドウモード" "画像表示モード=モードＢ（拡大）" \
  "最後に見たフォルダ=$work/pics*" "最後に見た画像=b c.jpg*" \
  "ウィンドウの幅=9000" "ウィンドウの高さ=6000" "ウィンドウの上端=1500" "ウィンドウの左端=3000"

start_viewer
area_centre
wait_pixel "$cx" "$cy" "$green"
mouse_move "$cx" "$cy"

key Delete
wait_pixel "$cx" "$cy" "$red"
[ ! -e "pics/b c.jpg" ] || fail "the picture is still in its folder"
[ -f "$trash/files/b c.jpg" ] || fail "the picture is not in the trash: $(find "$work/data" 2>/dev/null)"
grep -qx "Path=$work/pics/b%20c.jpg" "$trash/info/b c.jpg.trashinfo" || fail "trash info: $(cat "$trash/info/b c.jpg.trashinfo")"
grep -qE '^DeletionDate=[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}$' "$trash/info/b c.jpg.trashinfo" \
  || fail "deletion date: $(cat "$trash/info/b c.jpg.trashinfo")"
title="$(window_title "$window")"
[ "$title" = "ぴとりか $work/pics -d.jpg-" ] || fail "caption after Delete: $title"

key ctrl+z
wait_pixel "$cx" "$cy" "$green"
[ -f "pics/b c.jpg" ] || fail "the picture did not come back"
[ ! -e "$trash/info/b c.jpg.trashinfo" ] && [ ! -e "$trash/files/b c.jpg" ] || fail "the trash still holds it"

# Held down for a while, Delete moves the picture on screen and no other.
key End
wait_pixel "$cx" "$cy" "$yellow"
key_hold Delete 1.5
wait_pixel "$cx" "$cy" "$red"
[ ! -e pics/e.jpg ] && [ -e pics/d.jpg ] && [ -e "pics/b c.jpg" ] && [ -e pics/a.jpg ] \
  || fail "a held Delete moved: $(ls pics)"

# A folder that cannot be changed keeps its picture: a notice says why.
# (The X11 tests run the viewer as root, whom no folder's mode stops.)
if [ "${E2E_PLATFORM:-x11}" != x11 ]; then
  chmod a-w pics
  key Delete
  sleep 1
  [ -e pics/d.jpg ] || fail "a picture left a folder that cannot be changed"
  wait_pixel "$cx" "$cy" "$red"
  chmod u+w pics
fi

key ctrl+q
wait_gone
grep -qa "最後に見た画像=d.jpg\*" <(iconv -f CP932 -t UTF-8 ぴとりかの設定.ini) \
  || fail "settings file: $(iconv -f CP932 -t UTF-8 ぴとりかの設定.ini)"
quiet_run
