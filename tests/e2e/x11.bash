# The real-window tests' verbs on an X display (Xvfb, or XWayland's): xdotool for input,
# ImageMagick's import for the screen, xprop for window states.

platform_start() { :; }
platform_stop() { :; }

# display_size: "WIDTH HEIGHT" of the screen in pixels
display_size() { xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2] }'; }

# The prefix that runs a command as the test's user, and a copy of a program that user
# may run: here the user is the one running the tests.
as_user=()
user_copy() { echo "$1"; }

# launch [ARG...]: the program in the background; sets pid. Ctrl+C's and Ctrl+\'s
# signals reach it as they reach a program started from a terminal: a script's
# background command would have them ignored, and the program keeps an ignored signal
# ignored.
launch() {
  ( trap - INT QUIT; exec "$program" "$@" ) > viewer.log 2>&1 &
  pid=$!
}

# find_window [TITLE]: waits for a visible window of the viewer (titled exactly TITLE when
# given) and prints its handle
find_window() {
  local found
  if [ -n "${1:-}" ]; then
    found="$(xdotool search --sync --all --onlyvisible --pid "$pid" --name "^$1\$" 2>/dev/null | head -n1)"
  else
    found="$(xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | head -n1)"
  fi
  echo "$found"
}

# shown TITLE: whether a window of that title is visible now
shown() { xdotool search --all --onlyvisible --pid "$pid" --name "^$1\$" > /dev/null 2>&1; }

# window_rect HANDLE: "X Y WIDTH HEIGHT" of the window's client area on the screen
window_rect() {
  xdotool getwindowgeometry --shell "$1" | awk -F= '
    /^X=/ { x = $2 } /^Y=/ { y = $2 } /^WIDTH=/ { w = $2 } /^HEIGHT=/ { h = $2 }
    END { print x, y, w, h }'
}

window_title() { xdotool getwindowname "$1"; }

# full_screen HANDLE: whether the window manager holds the window full screen, out of
# the taskbar
full_screen() {
  local states
  states="$(xprop -id "$1" _NET_WM_STATE)"
  [[ "$states" == *_NET_WM_STATE_FULLSCREEN* && "$states" == *_NET_WM_STATE_SKIP_TASKBAR* ]]
}

mouse_move() { xdotool mousemove "$1" "$2"; }
# mouse_click BUTTON: 1 left, 3 right, 4 wheel away from the user, 5 towards
mouse_click() { xdotool click "$1"; }
mouse_down() { xdotool mousedown "$1"; }
mouse_up() { xdotool mouseup "$1"; }
# key KEY...: key presses named as X keysyms, with modifiers as in ctrl+q
key() { xdotool key "$@"; }

# grab X Y WIDTH HEIGHT FORMAT: the screen's pixels there as ImageMagick's FORMAT
grab() { import -window root -crop "$3x$4+$1+$2" -depth 8 "$5:-"; }

# place_window HANDLE X Y: moves a window of the tests' own
place_window() { xdotool windowmove --sync "$1" "$2" "$3"; }

# grab_device X Y WIDTH HEIGHT FORMAT: as grab, in the screen's device pixels, which are
# the X screen's own
grab_device() { grab "$@"; }

# key_hold KEY SECONDS: a key held down that long, repeating as the keyboard repeats
key_hold() { xdotool keydown "$1"; sleep "$2"; xdotool keyup "$1"; }

# ctrl_wheel BUTTON NOTCHES: notches of the wheel with Ctrl held, 4 away from the user, 5 towards
ctrl_wheel() { xdotool keydown ctrl click --repeat "$2" "$1" keyup ctrl; }
