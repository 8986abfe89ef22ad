#!/usr/bin/env bash
# The program's writes on a shared machine: another user's link or settings file
# receives nothing at exit while the user's own link is followed; a new settings file
# is the user's alone; a huge settings file gives the defaults and stays as it was;
# under nohup a hang-up leaves the program running.
source "$(dirname "$0")/common.bash"
e2e_setup "$1"

ini="ぴとりかの設定.ini"
mkdir pics
solid pics/a.jpg '#0000ff' 320x240
solid pics/b.jpg '#00ff00' 320x240
stored=("ウィンドウスタイル=ウィンドウモード" "画像表示モード=モードＢ（拡大）"
  "最後に見たフォルダ=$work/pics*" "最後に見た画像=a.jpg*"
  "ウィンドウの幅=9000" "ウィンドウの高さ=6000" "ウィンドウの上端=1500" "ウィンドウの左端=3000")

# ended_by_signal SIGNAL: ends the viewer as a logout would and waits for it
ended_by_signal() {
  kill -s "$1" "$pid"
  local status=0
  wait "$pid" || status=$?
  pid=""
  [ "$status" -eq 0 ] || fail "ended with status $status: $(cat viewer.log)"
}

# said TEXT: the viewer, started in this folder, said a line holding TEXT on stderr, once
said() {
  [ "$(grep -c -- "$1" viewer.log)" -eq 1 ] || fail "expected one line about \"$1\": $(cat viewer.log)"
}

# Under nohup: the hang-up stays ignored; the viewer still steps and ends on SIGTERM.
settings "${stored[@]}"
trap '' HUP
start_viewer
trap - HUP
area_centre
wait_pixel "$cx" "$cy" "0,0,255"
kill -s HUP "$pid"
xdotool mousemove "$cx" "$cy" key space
wait_pixel "$cx" "$cy" "0,255,0"
kill -0 "$pid" || fail "a hang-up ended the viewer started under nohup"
ended_by_signal TERM
grep -q "$(printf '最後に見た画像=b.jpg*' | iconv -f UTF-8 -t CP932)" "$ini" || fail "not saved after the hang-up"

# A new settings file is readable by its owner alone.
mkdir fresh
cd fresh
start_viewer
ended_by_signal TERM
[ "$(stat -c %a "$ini")" = 600 ] || fail "new settings file made $(stat -c %a "$ini")"
cd "$work"

# A sparse settings file of 100 GiB: the window opens with the defaults (6000 x 4500
# twips), stderr says why once, and the exit leaves the file as it was.
mkdir huge
cd huge
settings "ウィンドウスタイル=フルスクリーンモード"
truncate -s 100G "$ini"
before="$(head -c 64 "$ini" | od -c)"
start_viewer
read -r _ _ ww wh <<< "$(window_rect "$window")"
[ "$ww $wh" = "400 300" ] || fail "window with the defaults sized: $ww x $wh"
ended_by_signal TERM
[ "$(stat -c %s "$ini")" = $((100 << 30)) ] || fail "huge settings file resized: $(stat -c %s "$ini")"
[ "$(head -c 64 "$ini" | od -c)" = "$before" ] || fail "huge settings file written"
said "is not read"
said "could not be saved"
rm "$ini"
cd "$work"

if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: only root can plant another user's link and file"
  exit 0
fi

# Another user plants a link in a shared sticky folder, pointing at the user's file:
# the target is left as it was, and stderr says why.
mkdir -m 1777 shared
printf 'precious\n' > victim
ln -s "$work/victim" "shared/$ini"
chown -h nobody "shared/$ini"
cd shared
start_viewer
ended_by_signal TERM
said "symbolic link"
cd "$work"
[ "$(cat victim)" = precious ] || fail "written through another user's link: $(cat victim)"
[ -L "shared/$ini" ] || fail "another user's link replaced"

# The user's own link in the user's own folder is followed.
mkdir own
ln -s ../mine.ini "own/$ini"
cd own
start_viewer
ended_by_signal TERM
cd "$work"
grep -q "$(printf 'ウィンドウスタイル' | iconv -f UTF-8 -t CP932)" mine.ini || fail "own link not followed"
[ -L "own/$ini" ] || fail "own link replaced"

# A settings file of another user that the user could write is left as it was.
mkdir -m 1777 theirs
cd theirs
settings "${stored[@]}"
chown nobody "$ini"
chmod 666 "$ini"
before="$(od -c "$ini")"
start_viewer
wait_pixel "$cx" "$cy" "0,0,255"
xdotool mousemove "$cx" "$cy" key space
wait_pixel "$cx" "$cy" "0,255,0"
ended_by_signal TERM
[ "$(od -c "$ini")" = "$before" ] || fail "another user's settings file written"
said "another user"
