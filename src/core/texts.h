#pragma once

// The program's own texts: settings file, keys and values, menu captions, notices. UTF-8.

#include "core/codes.h"
#include "core/picturesource.h"

#include <optional>
#include <string_view>

namespace texts {

// A name of its own, written out: the file keeps this name whatever the program is called.
inline constexpr const char *SettingsFileName = "ぴとりかの設定.ini";
inline constexpr const char *Section = "設定";

inline constexpr const char *KeyWindowStyle = "ウィンドウスタイル";
inline constexpr const char *KeyDisplayMode = "画像表示モード";
inline constexpr const char *KeyLastFolder = "最後に見たフォルダ";
inline constexpr const char *KeyLastImage = "最後に見た画像";
inline constexpr const char *KeyWidth = "ウィンドウの幅";
inline constexpr const char *KeyHeight = "ウィンドウの高さ";
inline constexpr const char *KeyTop = "ウィンドウの上端";
inline constexpr const char *KeyLeft = "ウィンドウの左端";

inline constexpr const char *WindowMode = "ウィンドウモード";
inline constexpr const char *FullScreenMode = "フルスクリーンモード";
inline constexpr const char *ModeA = "モードＡ（標準）";
inline constexpr const char *ModeB = "モードＢ（拡大）";
inline constexpr const char *ModeC = "モードＣ（最大化）";
// The display modes' texts by mode number 0, 1, 2.
inline constexpr const char *DisplayModes[] = {ModeA, ModeB, ModeC};
inline const char *displayMode(core::DisplayMode mode)
{
    return DisplayModes[int(mode)];
}

inline constexpr const char *DefaultLastImage = "/////////*";

// The preferences file, beside the settings file of a desktop start, and its keys and values.
inline constexpr const char *PreferencesFileName = "preferences";
inline constexpr std::string_view KeyFormats = "formats";
inline constexpr std::string_view FormatsClassic = "classic";
inline constexpr std::string_view FormatsAll = "all";
// The formats choice a value names; none for any other value.
inline std::optional<core::FormatChoice> formatChoice(std::string_view value)
{
    if (value == FormatsClassic)
        return core::FormatChoice::Classic;
    if (value == FormatsAll)
        return core::FormatChoice::All;
    return std::nullopt;
}

// The product name: the full-screen view's title, the head of the window's caption.
inline constexpr const char *ExeName = "ぴとりか";
// The command's name: in its messages and as its folder among the user's configuration.
inline constexpr const char *CommandName = "pitorika";
// The decoding helper's program, beside the program's own.
inline constexpr const char *DecodeHelperName = "pitorika-decode";
inline constexpr const char *NoGraphicFiles = "There are no Graphic Files";
// The zoom's label: the scale ("141 %"), and while the zoom is locked, this after it.
inline constexpr const char *ZoomLocked = "locked";
inline constexpr const char *Exit = "Exit";
// Notices of the trash: what the Delete key and its undo could not do.
inline constexpr const char *NotMovedNoTrash = "Not moved to the trash: no trash can be used for this folder";
inline constexpr const char *NotMovedNotPermitted = "Not moved to the trash: this folder cannot be changed";
inline constexpr const char *NotMovedGone = "Not moved to the trash: the file is gone";
inline constexpr const char *NotMovedInTrash = "Not moved to the trash: it is already in the trash";
inline constexpr const char *NotMovedFailed = "Not moved to the trash: the file system refused";
inline constexpr const char *NotPutBackTaken = "Not put back: another file has its name now";
inline constexpr const char *NotPutBackGone = "Not put back: its folder is gone";
inline constexpr const char *NotPutBackNotInTrash = "Not put back: it is no longer in the trash";
inline constexpr const char *NotPutBackNotTheSame = "Not put back: another file lies in the trash in its place";
inline constexpr const char *NotPutBackNotPermitted = "Not put back: its folder cannot be changed";
inline constexpr const char *NotPutBackFailed = "Not put back: the file system refused";
inline constexpr const char *NothingToPutBack = "Nothing to put back";
// What a slot says under the name of a picture it cannot show.
inline constexpr const char *PictureUnreadable = "It cannot be read";
inline constexpr const char *PictureDamaged = "It is not a picture, or it is damaged";
inline constexpr const char *PictureTooLarge = "It is too large for this machine";
inline const char *pictureFault(core::PictureFault fault)
{
    switch (fault) {
    case core::PictureFault::Unreadable: return PictureUnreadable;
    case core::PictureFault::TooLarge: return PictureTooLarge;
    default: return PictureDamaged;
    }
}

inline constexpr const char *MenuConfig = "設定リスト";
inline constexpr const char *MenuGazouMode = "画像表示モード";
inline constexpr const char *MenuWindowStyle = "ウィンドウスタイル";

// The font the panels ask for, and the face that stands in for it on this system.
inline constexpr const char *PanelFont = "ＭＳ Ｐゴシック";
inline constexpr const char *PanelFontSubstitute = "IPAPGothic";

} // namespace texts
