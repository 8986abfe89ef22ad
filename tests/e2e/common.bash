# Shared steps of the real-window tests: a working folder, pictures of known colours,
# a settings file in code page 932, and waiting for what the screen shows. The window
# system's verbs (input, windows, the screen) come from x11.bash, or from wayland.bash
# when E2E_PLATFORM is wayland.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/${E2E_PLATFORM:-x11}.bash"

e2e_setup() {
  program="$1"
  work="$(mktemp -d)"
  trap 'e2e_cleanup' EXIT
  cd "$work"
  export ASAN_OPTIONS=detect_leaks=0
  # The picture kept at exit goes among cached files of the test's own.
  export XDG_CACHE_HOME="$work/cache"
  platform_start
}

e2e_cleanup() {
  # A terminated viewer still saves its settings into the working folder: wait for it
  # to end before the folder goes.
  if [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null; then
    wait "$pid" 2>/dev/null || true
  fi
  platform_stop
  [ -n "${E2E_KEEP:-}" ] || rm -rf "$work"
}

# The full-screen view's title: the product name alone, where the window's caption also
# names the folder and the picture.
full_screen_title="ぴとりか"

# fail MESSAGE: the test fails; with E2E_SHOT=FILE set, an X11 screenshot is saved there first
fail() { echo "FAIL: $*" >&2; [ -z "${E2E_SHOT:-}" ] || import -window root "$E2E_SHOT" 2>/dev/null || true; exit 1; }

# solid NAME COLOUR WxH: a picture of one colour
solid() { convert -size "$3" "xc:$2" "$1"; }

# settings KEY=VALUE...: the settings section in code page 932 with CR LF line ends
settings() {
  { printf '[設定]\r\n'; for kv in "$@"; do printf '%s\r\n' "$kv"; done; } \
    | iconv -f UTF-8 -t CP932 > "ぴとりかの設定.ini"
}

# start_viewer [ARG...]: the program with those arguments, until its window shows
start_viewer() {
  launch "$@"
  window="$(find_window)"
  [ -n "$window" ] || fail "no window"
}

# area_centre [AREA_WIDTH AREA_HEIGHT]: wx, wy, the window's place, and cx, cy, the centre
# of the windowed view's display area of that size in twips at 15 twips per pixel; unless
# told otherwise, that of a view 9000 x 6000 twips (5895 x 5610 twips)
area_centre() {
  read -r wx wy _ _ <<< "$(window_rect "$window")"
  cx=$((wx + ${1:-5895} / 30)); cy=$((wy + ${2:-5610} / 30))
}

# screen_centre: "X Y", the middle of the screen, which is a full-screen view's
screen_centre() {
  local w h
  read -r w h <<< "$(display_size)"
  echo "$((w / 2)) $((h / 2))"
}

# wait_until [-t SECONDS] COMMAND...: waits up to 10 s, or as told, for the command to
# succeed
wait_until() {
  local tenths=100
  if [ "$1" = -t ]; then
    tenths=$(($2 * 10))
    shift 2
  fi
  for _ in $(seq "$tenths"); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# says_something X Y: a notice's light text in the band 360 x 60 pixels centred there,
# over a black picture
says_something() {
  local light
  light="$(grab $(($1 - 180)) $(($2 - 30)) 360 60 png | convert png:- -format '%[fx:maxima]' info:)"
  awk -v l="$light" 'BEGIN { exit !(l > 0.5) }'
}

# near "r,g,b" "r,g,b": colours equal within a JPEG's tolerance
near() {
  local IFS=,; read -r a b c <<< "$1"; read -r x y z <<< "$2"
  for d in $((a - x)) $((b - y)) $((c - z)); do [ "${d#-}" -le 24 ] || return 1; done
}

# wait_pixel X Y "r,g,b": waits up to 20 s for the pixel to show the colour
wait_pixel() { wait_colour grab "$@"; }
# wait_pixel_device X Y "r,g,b": the same in device pixels
wait_pixel_device() { wait_colour grab_device "$@"; }

wait_colour() {
  local seen
  wait_until -t 20 pixel_near "$@" || fail "pixel $2,$3 is $seen, expected $4"
}

# pixel_near GRAB X Y "r,g,b": the pixel, taken by GRAB, shows the colour; it sets seen
# to what it shows
pixel_near() {
  seen="$("$1" "$2" "$3" 1 1 txt | tail -n1 | sed -E 's/.*\(([0-9]+),([0-9]+),([0-9]+).*/\1,\2,\3/')"
  near "$seen" "$4"
}

# viewer_ended: the viewer's process is gone
viewer_ended() { ! kill -0 "$pid" 2>/dev/null; }

# wait_gone: waits up to 20 s for the viewer to end
wait_gone() {
  wait_until -t 20 viewer_ended || fail "the viewer did not end"
  pid=""
}

# quiet_run: the viewer said nothing on stderr, no warning of the window system's
# either (xvfb-run sets no runtime folder, which the toolkit mentions once)
quiet_run() {
  local said
  said="$(grep -v '^QStandardPaths: XDG_RUNTIME_DIR not set' viewer.log || true)"
  [ -z "$said" ] || fail "the viewer said: $said"
}
