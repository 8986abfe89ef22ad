#!/usr/bin/env bash
# The program killed at random moments after a click on Exit, while the settings
# write runs: the settings file is always the complete old or the complete new
# content, and no temporary file outlives the next exit. The kills follow the write by
# the program's own read and write counters; a large section of other settings
# spreads the write out. ROUNDS sets the number of kills (12 by default; a soak
# takes more).
source "$(dirname "$0")/common.bash"
e2e_setup "$1"
rounds="${ROUNDS:-12}"

mkdir pics
solid pics/a.jpg '#0000ff' 64x48
solid pics/b.jpg '#00ff00' 64x48
# Each kept line differs from what the exit writes: blanks around the values, an
# image that is not in the folder, a width in another form.
{
  printf '%s\r\n' "[設定]" "ウィンドウスタイル = ウィンドウモード " "画像表示モード= モードＢ（拡大）" \
    "最後に見たフォルダ=$work/pics*" "最後に見た画像=gone.jpg*" "ウィンドウの幅=9000.0" \
    "ウィンドウの高さ=6000" "ウィンドウの上端=1500" "ウィンドウの左端=3000" "[ほかの設定]"
  awk 'BEGIN { for (i = 0; i < 20000; i++) print "entry" i "=0123456789abcdefghijklmnopqrstuvwxyz" }'
} | iconv -f UTF-8 -t CP932 > old.ini
size=$(stat -c %s old.ini)

ini="ぴとりかの設定.ini"
# The windowed view at 600 x 400 pixels at 200, 100; the right hot zone shows Exit.

# io FIELD: the viewer's count of bytes read (rchar) or written (wchar) so far.
io() {
  local key value
  while read -r key value; do
    [ "$key" = "$1:" ] && { echo "$value"; return 0; }
  done < "/proc/$pid/io"
  return 1
}

# past FIELD FROM BYTES: waits until the count has grown by BYTES since FROM; false
# when the viewer ends first. The file's own bytes dwarf those of the X connection.
past() {
  local key value
  while kill -0 "$pid" 2>/dev/null; do
    while read -r key value; do [ "$key" = "$1:" ] && break; done < "/proc/$pid/io" || return 1
    [ $((value - $2)) -ge "$3" ] && return 0
  done
  return 1
}

# pause_us N: waits N microseconds without starting a process.
pause_us() {
  local until=$(( ${EPOCHREALTIME/./} + $1 ))
  while (( ${EPOCHREALTIME/./} < until )); do :; done
}

# Starts the viewer on the old file and puts the pointer on Exit.
ready_to_exit() {
  cp old.ini "$ini"
  start_viewer
  area_centre
  wait_pixel "$cx" "$cy" "0,0,255"
  xdotool mousemove $((200 + 560)) $((100 + 200))
  xdotool mousemove $((200 + 530)) $((100 + 355))
  sleep 0.2
}

# One exit to its end: the content it writes.
ready_to_exit
xdotool click 1
wait "$pid" || fail "the viewer did not end well: $(cat viewer.log)"
pid=""
cp "$ini" new.ini
cmp -s new.ini old.ini && fail "the exit did not change the settings file"

# Each kill lands at a random point of the write: part way through reading the old
# file, or once the new content is written, then a random pause (the in-memory
# edit, the sync, the rename and what follows it).
old=0 new=0 mixed=0 inwrite=0 after=0 left=0
for round in $(seq "$rounds"); do
  ready_to_exit
  if (( RANDOM % 2 )); then
    field=rchar; mark=$(( 65536 + (RANDOM * 32768 + RANDOM) % (size - 65536) ))
  else
    field=wchar; mark=$size
  fi
  from=$(io "$field")
  # The click's own process may outlast a fast write: follow the counters meanwhile.
  xdotool click 1 &
  clicker=$!
  past "$field" "$from" "$mark" && pause_us $((RANDOM % 5000))
  running=0
  kill -0 "$pid" 2>/dev/null && running=1
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  wait "$clicker" 2>/dev/null || true
  pid=""
  # A running viewer that still had the old file was inside the write.
  if cmp -s "$ini" old.ini; then old=$((old + 1)); inwrite=$((inwrite + running))
  elif cmp -s "$ini" new.ini; then new=$((new + 1)); after=$((after + running))
  else mixed=$((mixed + 1)); cp "$ini" "mixed-$round.ini"
  fi
  temps=$(find . -maxdepth 1 -name '*.tmp' | wc -l)
  left=$((left + temps))
done

# A kill in the instant between naming the temporary file and the rename leaves it;
# the next exit removes it.
ready_to_exit
xdotool click 1
wait "$pid" || fail "the viewer did not end well: $(cat viewer.log)"
pid=""
remaining=$(find . -maxdepth 1 -name '*.tmp' | wc -l)

echo "${rounds} kills: old ${old}, new ${new}, mixed ${mixed}; ${inwrite} inside the running" \
  "write, ${after} after the rename; temporary files left by the kills ${left}," \
  "after the next exit ${remaining}"
[ "$mixed" -eq 0 ] || fail "$mixed settings files of mixed content"
[ "$remaining" -eq 0 ] || fail "$remaining temporary files outlived the next exit"
# A file named for the whole write would be left by nearly every kill inside it.
[ $((left * 4)) -le "$inwrite" ] || fail "$left temporary files left by $inwrite kills in the write"
[ $((inwrite * 2)) -gt "$rounds" ] || fail "only $inwrite of $rounds kills came inside the write"
