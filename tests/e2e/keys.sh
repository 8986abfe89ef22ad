#!/usr/bin/env bash
# The keys and the wheel a desktop adds, in real windows: Page Down and Page Up, End
# and Home, the wheel over the picture, F11 into the full-screen view and Escape out of
# it, the settings menu at the pointer, and Ctrl+Q ending the program with the settings
# written as by the Exit button.
source "$(dirname "$0")/common.bash"
e2e_setup "$1"

read -r sw sh <<< "$(display_size)"
mkdir pics
solid pics/a.jpg '#0000ff' 320x240
solid pics/b.jpg '#00ff00' 320x240
solid pics/c.jpg '#ff0000' 320x240
solid pics/d.jpg '#ffff00' 320x240
settings "ウィンドウスタイル=ウィンドウモード" "画像表示モード=モードＢ（拡大）" \
  "最後に見たフォルダ=$work/pics*" "最後に見た画像=b.jpg*" \
  "ウィンドウの幅=9000" "ウィンドウの高さ=6000" "ウィンドウの上端=1500" "ウィンドウの左端=3000"
blue="0,0,255"; green="0,255,0"; red="255,0,0"; yellow="255,255,0"

start_viewer
# The centre of the windowed view's display area, as in windowed.sh.
area_centre
wait_pixel "$cx" "$cy" "$green"
mouse_move "$cx" "$cy"

key Next;  wait_pixel "$cx" "$cy" "$red"
key Prior; wait_pixel "$cx" "$cy" "$green"
key End;   wait_pixel "$cx" "$cy" "$yellow"
key Home;  wait_pixel "$cx" "$cy" "$blue"
# The wheel towards the user goes forward, away from the user back.
mouse_click 5; wait_pixel "$cx" "$cy" "$green"
mouse_click 5; wait_pixel "$cx" "$cy" "$red"
mouse_click 4; wait_pixel "$cx" "$cy" "$green"

# F11: the full-screen view covers the screen, full screen to the window system.
key F11
full="$(find_window "$full_screen_title")"
[ -n "$full" ] || fail "F11 showed no full-screen view"
wait_until full_screen "$full" || fail "the full-screen view is not full screen"
rect="$(window_rect "$full")"
[ "$rect" = "0 0 $sw $sh" ] || fail "the full-screen view covers $rect of a ${sw}x$sh screen"
read -r fx fy <<< "$(screen_centre)"
wait_pixel "$fx" "$fy" "$green"
mouse_move "$fx" "$fy"
mouse_click 5
wait_pixel "$fx" "$fy" "$red"

# Escape with the settings menu open (a right click on the Exit button, which the right
# hot zone reveals) only closes the menu. The menu opens at the pointer, into the corner
# above and left of it, watched short of the pointer's image and the button.
corner() { grab $((sw - 300)) $((sh - 300)) 236 260 rgb | md5sum; }
mouse_move $((sw - 20)) "$fy"
mouse_move $((sw - 60)) $((sh - 16))
wait_pixel $((sw - 60)) "$fy" "255,255,255"
closed="$(corner)"
mouse_click 3
menu_open() { [ "$(corner)" != "$closed" ]; }
menu_closed() { [ "$(corner)" = "$closed" ]; }
wait_until menu_open || fail "no menu opened"
key Escape
wait_until menu_closed || fail "Escape left the menu open"
shown "$full_screen_title" || fail "Escape with the menu open left the full-screen view"
mouse_move "$fx" "$fy"

# Escape: back to the window, which shows what the full-screen view showed.
key Escape
form1_gone() { ! shown "$full_screen_title"; }
wait_until form1_gone || fail "Escape left the full-screen view up"
wait_pixel "$cx" "$cy" "$red"

# F11 once more, then Ctrl+Q from the full-screen view.
key F11
[ -n "$(find_window "$full_screen_title")" ] || fail "F11 showed no full-screen view"
wait_pixel "$fx" "$fy" "$red"
key ctrl+q
wait_gone

expected="$(printf '%s\r\n' "[設定]" "ウィンドウスタイル=フルスクリーンモード" "画像表示モード=モードＢ（拡大）" \
  "最後に見たフォルダ=$work/pics*" "最後に見た画像=c.jpg*" \
  "ウィンドウの幅=9000" "ウィンドウの高さ=6000" "ウィンドウの上端=1500" "ウィンドウの左端=3000" \
  | iconv -f UTF-8 -t CP932 | od -c)"
actual="$(od -c "ぴとりかの設定.ini")"
[ "$expected" = "$actual" ] || fail "settings file: $(iconv -f CP932 -t UTF-8 ぴとりかの設定.ini)"
quiet_run
