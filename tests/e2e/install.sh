#!/usr/bin/env bash
# The installed program: cmake --install of this build into a temporary prefix, then
# bin/pitorika started with a picture, a folder (given relative to the working folder)
# and a path that is not there; and with --desktop, its settings file among the user's
# configuration files instead of the working folder.
source "$(dirname "$0")/common.bash"
e2e_setup "$1"
build="$(dirname "$program")"
[ -f "$build/CMakeCache.txt" ] || fail "no build folder at $build"
cmake --install "$build" --prefix "$work/prefix" > install.log 2>&1 || fail "cmake --install: $(cat install.log)"
program="$work/prefix/bin/pitorika"
[ -x "$program" ] || fail "nothing installed at prefix/bin/pitorika"

mkdir pics remembered
solid pics/a.jpg '#0000ff' 320x240
solid pics/b.jpg '#00ff00' 320x240
solid pics/c.jpg '#ff0000' 320x240
solid remembered/m.jpg '#ff00ff' 320x240
blue="0,0,255"; green="0,255,0"; red="255,0,0"; magenta="255,0,255"
geometry=("ウィンドウの幅=9000" "ウィンドウの高さ=6000" "ウィンドウの上端=1500" "ウィンドウの左端=3000")
remember() {
  settings "ウィンドウスタイル=ウィンドウモード" "画像表示モード=モードＢ（拡大）" \
    "最後に見たフォルダ=$work/remembered*" "最後に見た画像=m.jpg*" "${geometry[@]}"
}
caption_is() {
  local title
  title="$(xdotool getwindowname "$window")"
  [ "$title" = "ぴとりか $1" ] || fail "caption: $title, expected ぴとりか $1"
}
quit() { xdotool key ctrl+q; wait_gone; }
# saved FOLDER IMAGE: the settings file in the working folder names them
saved() {
  grep -q "^最後に見たフォルダ=$1\*" <(iconv -f CP932 -t UTF-8 ぴとりかの設定.ini | tr -d '\r') \
    && grep -q "^最後に見た画像=$2\*" <(iconv -f CP932 -t UTF-8 ぴとりかの設定.ini | tr -d '\r') \
    || fail "settings file: $(iconv -f CP932 -t UTF-8 ぴとりかの設定.ini)"
}

# A picture: shown in its folder, whose other pictures follow it.
remember
start_viewer "$work/pics/b.jpg"
area_centre
wait_pixel "$cx" "$cy" "$green"
caption_is "$work/pics -b.jpg-"
xdotool mousemove "$cx" "$cy" key Next
wait_pixel "$cx" "$cy" "$red"
quit
saved "$work/pics" c.jpg

# A folder, relative to the working folder: its first picture.
remember
start_viewer pics
wait_pixel "$cx" "$cy" "$blue"
caption_is "$work/pics -a.jpg-"
quit

# A path that is not there: the remembered folder, and a word on stderr.
remember
start_viewer "$work/gone.jpg"
wait_pixel "$cx" "$cy" "$magenta"
caption_is "$work/remembered -m.jpg-"
grep -qx "pitorika: $work/gone.jpg: no such file or folder" viewer.log || fail "stderr: $(cat viewer.log)"
quit
saved "$work/remembered" m.jpg

# --desktop, as the menu entry starts it from the home folder: the settings file lives
# in the configuration folder, made when missing, and none is written to the working
# folder. Without settings the window opens at 0,0, 6000 x 4500 twips.
mkdir home
cd home
export XDG_CONFIG_HOME="$work/home/config"
config_file="$XDG_CONFIG_HOME/pitorika/ぴとりかの設定.ini"
start_viewer --desktop "$work/pics/c.jpg"
area_centre 5895 4110
wait_pixel "$cx" "$cy" "$red"
quit
[ -f "$config_file" ] || fail "no settings file at $config_file"
[ "$(stat -c %a "$XDG_CONFIG_HOME/pitorika")" = 700 ] || fail "the configuration folder is open to others"
# The next start from the menu finds its folder and picture there.
start_viewer --desktop
wait_pixel "$cx" "$cy" "$red"
caption_is "$work/pics -c.jpg-"
quit
[ ! -e ぴとりかの設定.ini ] || fail "a settings file in the working folder"
