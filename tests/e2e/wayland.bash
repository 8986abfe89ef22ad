# The real-window tests' verbs under a Wayland compositor (and, through xwayland.bash, its
# XWayland server): sway's headless backend with
# the software renderer, run by an unprivileged user (sway refuses root), the viewer run
# natively by that user. A virtual keyboard (wtype) and a virtual pointer of the tests'
# own stay alive for the whole test: the headless seat has neither until a client offers
# one. grim reads the screen; sway's window tree gives the windows.

e2e_user=pitorika-e2e
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

# sway_listening: the compositor has opened its display and its control socket
sway_listening() { [ -S "$runtime/wayland-1" ] && ls "$runtime"/sway-ipc.* > /dev/null 2>&1; }

# platform_start: the compositor, with an output of 1280 x 1024 at the scale given in
# E2E_SCALE (1 unless set), and the virtual input devices
platform_start() {
  id "$e2e_user" > /dev/null 2>&1 || fail "no user $e2e_user: run scripts/install-deps.sh --test"
  chown "$e2e_user" "$work"
  runtime="$work/runtime"
  # The prefix that runs a command as the test's user; setpriv and env replace themselves,
  # so a command started in the background with it has the pid the shell reports.
  as_user=(setpriv --reuid="$e2e_user" --regid="$e2e_user" --clear-groups
    env HOME="$work" XDG_RUNTIME_DIR="$runtime")
  mkdir -m 700 "$runtime"
  chown "$e2e_user" "$runtime"
  cat > "$work/sway.conf" <<CONF
output HEADLESS-1 resolution 1280x1024 position 0,0 scale ${E2E_SCALE:-1}
default_border none
default_floating_border none
for_window [title=".*"] floating enable
# The pointer leaves the screen's pixels alone once still: a software cursor is drawn into them.
seat * hide_cursor 100
xwayland ${E2E_XWAYLAND:-disable}
CONF
  [ -z "${E2E_XWAYLAND:-}" ] || echo "exec echo \$DISPLAY > $runtime/x-display" >> "$work/sway.conf"
  "${as_user[@]}" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    sway -c "$work/sway.conf" > "$work/sway.log" 2>&1 &
  sway_pid=$!
  wait_until sway_listening || true
  [ -S "$runtime/wayland-1" ] || fail "sway did not start: $(cat "$work/sway.log")"
  export XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=wayland-1 SWAYSOCK
  SWAYSOCK="$(ls "$runtime"/sway-ipc.*)"
  export QT_QPA_PLATFORM=wayland
  wtype -s 3600000 > /dev/null 2>&1 &
  keyboard_pid=$!
  read -r sw sh <<< "$(display_size)"
  coproc POINTER { "$E2E_VIRTUALPOINTER" "$sw" "$sh"; }
  local reply
  read -r reply <&"${POINTER[0]}" && [ "$reply" = ok ] || fail "no virtual pointer"
  if [ -n "${E2E_XWAYLAND:-}" ]; then
    wait_until test -s "$runtime/x-display" || true
    export DISPLAY QT_QPA_PLATFORM=xcb
    DISPLAY="$(cat "$runtime/x-display")"
    [ -n "$DISPLAY" ] || fail "no XWayland display"
  fi
}

platform_stop() {
  [ -n "${keyboard_pid:-}" ] && kill "$keyboard_pid" 2>/dev/null
  [ -n "${POINTER_PID:-}" ] && kill "$POINTER_PID" 2>/dev/null
  [ -n "${sway_pid:-}" ] && kill "$sway_pid" 2>/dev/null && wait "$sway_pid" 2>/dev/null
  return 0
}


display_size() {
  swaymsg -t get_outputs | jq -r '.[0].rect | "\(.width) \(.height)"'
}

# user_copy PATH: a copy of the program at PATH that the test's user may run: the
# build's folder may be closed to that user
user_copy() {
  mkdir -p "$work/bin"
  [ -x "$work/bin/${1##*/}" ] || cp "$1" "$work/bin/"
  chown -R "$e2e_user" "$work"
  echo "$work/bin/${1##*/}"
}

launch() {
  local copy
  copy="$(user_copy "$program")"
  # The decoding helper lives beside the program, where the program looks for it.
  if [ -x "${program%/*}/pitorika-decode" ]; then user_copy "${program%/*}/pitorika-decode" > /dev/null; fi
  chown -R "$e2e_user" "$work"
  # Ctrl+C's and Ctrl+\'s signals reach it as from a terminal, as in x11.bash.
  ( trap - INT QUIT; exec "${as_user[@]}" "$copy" "$@" ) > viewer.log 2>&1 &
  pid=$!
}

# windows: one line a visible window of the viewer: "ID X Y WIDTH HEIGHT FULLSCREEN TITLE"
windows() {
  swaymsg -t get_tree | jq -r --argjson pid "$pid" '.. | objects
    | select(.pid? == $pid and .visible == true)
    | "\(.id) \(.rect.x) \(.rect.y) \(.rect.width) \(.rect.height) \(.fullscreen_mode) \(.name)"'
}

find_window() {
  local line
  wait_until -t 20 window_listed "${1:-}" && echo "${line%% *}"
  return 0
}

# window_listed [TITLE]: a window of the title, or any, is up; it sets line to its entry
window_listed() {
  line="$(windows | awk -v t="${1:-}" 't == "" || substr($0, index($0, $7)) == t' | head -n1)"
  [ -n "$line" ]
}

shown() { windows | awk -v t="$1" 'substr($0, index($0, $7)) == t { found = 1 } END { exit !found }'; }

window_rect() { windows | awk -v id="$1" '$1 == id { print $2, $3, $4, $5 }'; }

window_title() { windows | awk -v id="$1" '$1 == id { print substr($0, index($0, $7)) }'; }

# The compositor's full-screen state (taskbars are the compositor's own business).
full_screen() { windows | awk -v id="$1" '$1 == id && $6 == 1 { found = 1 } END { exit !found }'; }

# pointer COMMAND: one command to the virtual pointer, taken when it returns
pointer() {
  local reply
  echo "$*" >&"${POINTER[1]}"
  read -r reply <&"${POINTER[0]}"
  [ "$reply" = ok ] || fail "virtual pointer: $* gave $reply"
}

mouse_move() { pointer move "$1" "$2"; }
mouse_down() { pointer down "$1"; }
mouse_up() { pointer up "$1"; }
mouse_click() {
  case "$1" in
    4) pointer wheel -1 ;;
    5) pointer wheel 1 ;;
    *) pointer down "$1"; pointer up "$1" ;;
  esac
}

# key KEY...: as on X (keysym names, modifiers as in ctrl+q), one press each
key() {
  local spec mods down up
  for spec in "$@"; do
    down=(); up=()
    while [[ "$spec" == *+* ]]; do
      down+=(-M "${spec%%+*}")
      up=(-m "${spec%%+*}" "${up[@]}")
      spec="${spec#*+}"
    done
    wtype "${down[@]}" -k "$spec" "${up[@]}"
  done
}

grab() { grim -g "$1,$2 $3x$4" -t ppm - | convert ppm:- -depth 8 "$5:-"; }

place_window() { swaymsg "[con_id=$1] move absolute position $2 $3" > /dev/null; }

# grab_device X Y WIDTH HEIGHT FORMAT: as grab, in the output's device pixels (its own
# units times its scale)
grab_device() { grim -t ppm - | convert ppm:- -crop "$3x$4+$1+$2" +repage -depth 8 "$5:-"; }

# set_scale RATIO: the output's scale from now on
set_scale() { swaymsg output HEADLESS-1 scale "$1" > /dev/null; }

key_hold() { wtype -P "$1" -s "$(awk -v s="$2" 'BEGIN { print int(s * 1000) }')" -p "$1"; }

# ctrl_wheel BUTTON NOTCHES: notches of the wheel with Ctrl held, 4 away from the user, 5
# towards; Ctrl is held by a keyboard of its own, with a second's margin on either side
# for a busy machine, while the pointer turns the wheel
ctrl_wheel() {
  local holder n
  wtype -M ctrl -s 3000 -m ctrl & holder=$!
  sleep 1
  for n in $(seq "$2"); do mouse_click "$1"; done
  wait "$holder"
}
