#!/usr/bin/env bash
# No compositor to reach at the start, and a compositor that goes away during a session:
# one line on stderr, a status other than 0, and the settings file as it was.
source "$(dirname "$0")/../common.bash"
e2e_setup "$1"

mkdir pics
solid pics/a.jpg '#0000ff' 320x240
settings "ウィンドウスタイル=ウィンドウモード" "最後に見たフォルダ=$work/pics*" "最後に見た画像=a.jpg*"
before="$(md5sum < "ぴとりかの設定.ini")"

# ended_badly WHAT: the viewer ended with a status other than 0, one line said, the
# settings untouched and no picture kept
ended_badly() {
  local status=0
  wait "$pid" || status=$?
  pid=""
  [ "$status" -ne 0 ] || fail "$1: status 0"
  [ "$(grep -c . viewer.log)" -eq 1 ] || fail "$1: stderr: $(od -c viewer.log | head -20)"
  [ "$(md5sum < "ぴとりかの設定.ini")" = "$before" ] || fail "$1: the settings file changed"
  [ ! -e "$XDG_CACHE_HOME/pitorika/shown-at-exit" ] || fail "$1: a picture was kept"
}

WAYLAND_DISPLAY=no-such-compositor launch
ended_badly "no compositor"
grep -q "^pitorika: no window system could be reached" viewer.log || fail "no compositor: $(cat viewer.log)"

start_viewer
wait_pixel 640 512 "0,0,255"
kill "$sway_pid"
wait "$sway_pid" 2>/dev/null || true
sway_pid=""
ended_badly "the compositor gone"
