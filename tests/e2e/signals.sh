#!/usr/bin/env bash
# SIGTERM, SIGINT and SIGHUP (a logout, Ctrl+C, a closed terminal) end the program as
# its Exit button does, with the settings written; a second signal before the first
# has been handled ends it at once, by the signal, saving nothing.
source "$(dirname "$0")/common.bash"
e2e_setup "$1"

mkdir pics
solid pics/a.jpg '#0000ff' 320x240
solid pics/b.jpg '#00ff00' 320x240
solid pics/c.jpg '#ff0000' 320x240
stored=("ウィンドウスタイル=ウィンドウモード" "画像表示モード=モードＢ（拡大）"
  "最後に見たフォルダ=$work/pics*" "最後に見た画像=a.jpg*"
  "ウィンドウの幅=9000" "ウィンドウの高さ=6000" "ウィンドウの上端=1500" "ウィンドウの左端=3000")

# start_stepped: the viewer on a.jpg, stepped on to b.jpg
start_stepped() {
  settings "${stored[@]}"
  start_viewer
  area_centre
  wait_pixel "$cx" "$cy" "0,0,255"
  mouse_move "$cx" "$cy"
  key space
  wait_pixel "$cx" "$cy" "0,255,0"
}

# ended_with STATUS: waits for the viewer to end and checks how it ended
ended_with() {
  local status=0
  wait "$pid" || status=$?
  pid=""
  [ "$status" -eq "$1" ] || fail "ended with status $status, expected $1"
}

for signal in TERM INT HUP; do
  start_stepped
  kill -s "$signal" "$pid"
  ended_with 0
  expected="$(printf '%s\r\n' "[設定]" "${stored[@]/%a.jpg\*/b.jpg*}" | iconv -f UTF-8 -t CP932 | od -c)"
  actual="$(od -c "ぴとりかの設定.ini")"
  [ "$expected" = "$actual" ] || fail "SIG$signal: settings file: $(iconv -f CP932 -t UTF-8 ぴとりかの設定.ini)"
done

# Two signals wait while the program is stopped; once it runs on, the first asks the
# event loop for the exit, and the second ends the program before that comes.
start_stepped
kill -s STOP "$pid"
kill -s INT "$pid"
kill -s TERM "$pid"
kill -s CONT "$pid"
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq $((128 + 2)) ] || [ "$status" -eq $((128 + 15)) ] || fail "a second signal ended it with status $status"
expected="$(printf '%s\r\n' "[設定]" "${stored[@]}" | iconv -f UTF-8 -t CP932 | od -c)"
actual="$(od -c "ぴとりかの設定.ini")"
[ "$expected" = "$actual" ] || fail "a second signal saved: $(iconv -f CP932 -t UTF-8 ぴとりかの設定.ini)"
