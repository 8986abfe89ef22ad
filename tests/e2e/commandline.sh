#!/usr/bin/env bash
# --help, --version and a wrong option: what they print, their exit status, and that
# they need no display, open no window and leave the settings file alone.
source "$(dirname "$0")/common.bash"
e2e_setup "$1"
build="$(dirname "$program")"
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
[ -n "$version" ] || fail "no project version in $build/CMakeCache.txt"

mkdir config
export XDG_CONFIG_HOME="$work/config"
# run ARGS...: the program without a display; sets out, err and status
run() {
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 20 "$program" "$@" > out.txt 2> err.txt || status=$?
  out="$(cat out.txt)"; err="$(cat err.txt)"
}

run --help
[ "$status" -eq 0 ] || fail "--help: status $status, stderr: $err"
[ "$(head -n1 out.txt)" = "usage: pitorika [--desktop] [--formats=classic|all] [PATH]" ] || fail "--help printed: $out"
for option in --desktop --help --version PATH; do
  grep -q -- "$option" out.txt || fail "--help does not name $option: $out"
done
[ -z "$err" ] || fail "--help said on stderr: $err"

run --desktop --version
[ "$status" -eq 0 ] || fail "--version: status $status, stderr: $err"
[ "$out" = "pitorika $version" ] || fail "--version printed: $out"
[ -z "$err" ] || fail "--version said on stderr: $err"

run --bogus "$work"
[ "$status" -eq 2 ] || fail "a wrong option: status $status"
[ -z "$out" ] || fail "a wrong option printed on stdout: $out"
[ "$err" = "$(printf 'pitorika: unknown option --bogus\nusage: pitorika [--desktop] [--formats=classic|all] [PATH]')" ] \
  || fail "a wrong option said: $err"

rm -f out.txt err.txt
leftovers="$(find "$work" -mindepth 1 -not -path "$work/config")"
[ -z "$leftovers" ] || fail "files written: $leftovers"
