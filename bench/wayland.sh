#!/usr/bin/env bash
# The benchmark's program starts natively on a headless Wayland compositor beside the same
# starts on Xvfb, side by side in one run: program 1 is X11, program 2 Wayland.
#   bench/wayland.sh BUILD [pitorika_bench options...]
# The compositor (sway, software rendering) runs as the tests' user, as it refuses root.
set -euo pipefail
build="$(cd "$1" && pwd)"; shift
bench="$build/bench/pitorika_bench"
user=pitorika-e2e
work="$(mktemp -d)"
chmod 755 "$work"
trap 'kill "$sway" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime" "$work/client-runtime"
chown "$user" "$work/runtime"
printf 'output HEADLESS-1 resolution 1920x1080 position 0,0\nxwayland disable\n' > "$work/sway.conf"
setpriv --reuid="$user" --regid="$user" --clear-groups env -i HOME="$work" XDG_RUNTIME_DIR="$work/runtime" \
  WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman sway -c "$work/sway.conf" \
  > "$work/sway.log" 2>&1 &
sway=$!
for _ in $(seq 100); do [ -S "$work/runtime/wayland-1" ] && break; sleep 0.05; done
cat > "$work/wayland-bench" <<SCRIPT
#!/bin/sh
export QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=$work/runtime/wayland-1 XDG_RUNTIME_DIR=$work/client-runtime
exec "$bench" "\$@"
SCRIPT
chmod +x "$work/wayland-bench"
xvfb-run -a -s "-screen 0 1920x1080x24" "$bench" "$@" --versus "$work/wayland-bench"
