#!/usr/bin/env bash
# Installs a build into a temporary prefix and checks what lands there: the desktop entry and
# the AppStream metadata validate, they and the icons share one id, bin/pitorika is a relative
# link to the real program, and the sample pictures and the decoding helper sit beside it.
# Usage: scripts/check-install.sh BUILD_DIR
# Needs desktop-file-validate (desktop-file-utils) and appstreamcli (appstream).
set -uo pipefail

if [ $# -ne 1 ] || [ ! -f "$1/CMakeCache.txt" ]; then
  echo "usage: $0 BUILD_DIR (a configured and built CMake build folder)" >&2
  exit 2
fi
build="$1"
source_dir="$(sed -n 's/^pitorika_SOURCE_DIR:STATIC=//p' "$build/CMakeCache.txt")"
prefix="$(mktemp -d "${TMPDIR:-/tmp}/pitorika-install.XXXXXX")"
trap 'rm -rf "$prefix"' EXIT

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
pass() {
  echo "ok: $*"
}

if ! install_output="$(cmake --install "$build" --prefix "$prefix" 2>&1)"; then
  echo "$install_output" >&2
  echo "FAIL: cmake --install $build" >&2
  exit 1
fi

# Desktop entry and metainfo: exactly one of each, named after the same id.
desktop=("$prefix"/share/applications/*.desktop)
metainfo=("$prefix"/share/metainfo/*.metainfo.xml)
if [ ${#desktop[@]} -ne 1 ] || [ ! -f "${desktop[0]}" ]; then
  fail "expected one desktop entry in share/applications"
elif desktop-file-validate "${desktop[0]}"; then
  pass "desktop-file-validate ${desktop[0]#"$prefix"/}"
else
  fail "desktop-file-validate ${desktop[0]#"$prefix"/}"
fi
# A start from a file manager opens every format: the entry chooses them all and names
# the type of each extension the viewer takes, as the shared MIME database knows it.
if [ -f "${desktop[0]}" ]; then
  if grep -qx 'Exec=pitorika --desktop --formats=all %f' "${desktop[0]}"; then
    pass "the desktop entry starts with every format"
  else
    fail "the desktop entry's Exec is not 'pitorika --desktop --formats=all %f'"
  fi
  mime_types=";$(sed -n 's/^MimeType=//p' "${desktop[0]}")"
  for type in image/jpeg image/bmp image/gif image/vnd.microsoft.icon image/png image/apng image/webp \
              image/avif image/heif image/heic image/jxl image/tiff; do
    case "$mime_types" in
      *";$type;"*) ;;
      *) fail "the desktop entry's MimeType lacks $type" ;;
    esac
  done
fi
if [ ${#metainfo[@]} -ne 1 ] || [ ! -f "${metainfo[0]}" ]; then
  fail "expected one metainfo file in share/metainfo"
else
  if appstreamcli validate --no-net "${metainfo[0]}"; then
    pass "appstreamcli validate ${metainfo[0]#"$prefix"/}"
  else
    fail "appstreamcli validate ${metainfo[0]#"$prefix"/}"
  fi
  # The tree check also finds the desktop entry that the metainfo launches.
  if appstreamcli validate-tree --no-net "$prefix"; then
    pass "appstreamcli validate-tree"
  else
    fail "appstreamcli validate-tree"
  fi
fi

if [ -f "${desktop[0]}" ] && [ -f "${metainfo[0]}" ]; then
  id="$(basename "${desktop[0]}" .desktop)"
  component_id="$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "${metainfo[0]}" | head -n 1)"
  icon="$(sed -n 's/^Icon=//p' "${desktop[0]}")"
  if [ "$component_id" = "$id" ] && [ "$icon" = "$id" ] \
     && [ "$(basename "${metainfo[0]}" .metainfo.xml)" = "$id" ]; then
    pass "one id for desktop entry, metainfo and icon: $id"
  else
    fail "ids differ: desktop file $id, metainfo id $component_id, Icon $icon"
  fi
  icons="$prefix/share/icons/hicolor"
  icon_files=(scalable/apps/"$icon".svg)
  for size in $(cat "$source_dir/data/icons/sizes"); do
    icon_files+=("${size}x${size}/apps/$icon.png")
  done
  for icon_file in "${icon_files[@]}"; do
    [ -s "$icons/$icon_file" ] || fail "icon missing: share/icons/hicolor/$icon_file"
  done
fi

# The program: bin/pitorika is a relative link to the real executable, whose folder is the
# program's own folder and holds the sample pictures.
link="$prefix/bin/pitorika"
target="$(readlink "$link")"
program="$prefix/bin/$target"
if [ ! -L "$link" ]; then
  fail "bin/pitorika is not a symbolic link"
elif [ "${target#/}" != "$target" ]; then
  fail "bin/pitorika links to an absolute path: $target"
elif [ -L "$program" ] || [ ! -f "$program" ] || [ ! -x "$program" ]; then
  fail "bin/pitorika -> $target is not an executable file"
elif [ "$(basename "$(dirname "$program")")" != pitorika ]; then
  fail "the program is not in a folder of its own: $target"
else
  pass "bin/pitorika -> $target"
  program_dir="$(dirname "$program")"
  samples=("$source_dir"/samples/*)
  if [ -z "$source_dir" ] || [ ! -f "${samples[0]}" ]; then
    fail "no sample pictures found in the source folder '$source_dir'"
  else
    missing=0
    for sample in "${samples[@]}"; do
      if ! cmp -s "$sample" "$program_dir/$(basename "$sample")"; then
        fail "sample $(basename "$sample") is not beside the program"
        missing=$((missing + 1))
      fi
    done
    [ "$missing" -eq 0 ] && pass "${#samples[@]} sample pictures beside the program"
  fi
  # The decoding helper of the formats beyond the first four, where the program looks for it.
  if [ -f "$program_dir/pitorika-decode" ] && [ -x "$program_dir/pitorika-decode" ]; then
    pass "the decoding helper beside the program"
  else
    fail "no decoding helper beside the program: ${program_dir#"$prefix"/}/pitorika-decode"
  fi
fi

[ -s "$prefix/share/man/man1/pitorika.1.gz" ] || fail "manual page missing: share/man/man1/pitorika.1.gz"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "all install checks passed"
