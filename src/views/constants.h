#pragma once

// The views' fixed numbers, each with its unit: the places and sizes the forms create
// their windows and controls at, the layouts' margins and insets, the Exit button's font size.

namespace views {

enum class Part { Drive1, File1, Dir1, Command2, List1, Picture1, Picture2, Picture3, Picture4, Label1 };

// A control as its form creates it: where it stands, twips, and whether it shows at first.
struct CreatedControl {
    Part part;
    double left, top, width, height;
    bool visible;
};

// The forms' windows as created, before a load places them, twips.
struct FormPlace {
    double left;
    double top;
    double width;
    double height;
};
inline constexpr FormPlace Form1Created{105.0, 105.0, 5100.0, 3855.0};
inline constexpr FormPlace Form3Created{60.0, 345.0, 5265.0, 3555.0};

// Controls as both forms create them, twips. The layouts move them and stretch the panels.
inline constexpr double PanelWidth = 1815.0;      // widest a side panel gets
inline constexpr double DriveHeight = 300.0;      // Drive1; the folder list starts below it
inline constexpr double ButtonHeight = 495.0;     // Command2, "Exit"
inline constexpr double LabelWidth = 3135.0;      // Label1, the empty-folder notice, centred
inline constexpr double LabelHeight = 495.0;
inline constexpr double FileListWidth = 1575.0;   // File1, which never shows
inline constexpr double FileListHeight = 810.0;
// The picture boxes before their first picture, which placement sizes anew.
inline constexpr double NowBoxWidth = 735.0;      // Picture1
inline constexpr double NowBoxHeight = 1095.0;
inline constexpr double DecodeBoxWidth = 735.0;   // Picture2, Picture3
inline constexpr double DecodeBoxHeight = 975.0;
inline constexpr double NextBoxSide = 975.0;      // Picture4

// Each form's controls, in the order it creates them.
inline constexpr CreatedControl Form1Controls[] = {
    {Part::Drive1, 0, 0, PanelWidth, DriveHeight, false},
    {Part::File1, 3480, 1800, FileListWidth, FileListHeight, false},
    {Part::Dir1, 0, 240, PanelWidth, 3240, false},
    {Part::Command2, 3360, 3360, PanelWidth, ButtonHeight, true},
    {Part::List1, 3360, 0, PanelWidth, 3300, true},
    {Part::Picture1, 1800, 0, NowBoxWidth, NowBoxHeight, true},
    {Part::Picture4, 2160, 2760, NextBoxSide, NextBoxSide, false},
    {Part::Picture3, 1920, 1680, DecodeBoxWidth, DecodeBoxHeight, false},
    {Part::Picture2, 2640, 240, DecodeBoxWidth, DecodeBoxHeight, false},
    {Part::Label1, 720, 1320, LabelWidth, LabelHeight, false},
};
inline constexpr CreatedControl Form3Controls[] = {
    {Part::File1, 3600, 1200, FileListWidth, FileListHeight, false},
    {Part::Drive1, 0, 0, PanelWidth, DriveHeight, false},
    {Part::Dir1, 0, 360, PanelWidth, 2820, false},
    {Part::Command2, 3480, 3120, PanelWidth, ButtonHeight, false},
    {Part::List1, 3480, 0, PanelWidth, 3060, false},
    {Part::Picture2, 1920, 0, DecodeBoxWidth, DecodeBoxHeight, false},
    {Part::Picture3, 2520, 1920, DecodeBoxWidth, DecodeBoxHeight, false},
    {Part::Picture4, 1920, 2280, NextBoxSide, NextBoxSide, false},
    {Part::Picture1, 2760, 120, NowBoxWidth, NowBoxHeight, false},
    {Part::Label1, 1560, 1440, LabelWidth, LabelHeight, false},
};

// The Exit button's caption, points; the notices' is core::NoticePoints.
inline constexpr double ButtonFontPoints = 9.75;

// The windowed view's outer size against what it shows, twips.
inline constexpr double MinimumHeight = 1300.0;     // lowest outer height: a lower one snaps back
inline constexpr double AreaWidthMargin = 105.0;    // outer width minus display area width
inline constexpr double AreaHeightMargin = 390.0;   // outer height minus display area height

// How far the panels keep from the view's edges, twips: the windowed view's frame lies
// inside its outer size, the full-screen view has none.
struct PanelInsets {
    double bottom;   // the button above the bottom edge
    double right;    // the button and the picture list off the right edge
    double list;     // what the picture list's height gives up besides the button's
    double dir;      // the folder list's bottom above the bottom edge
};
inline constexpr PanelInsets WindowedInsets{400.0, 110.0, 430.0, 230.0};
inline constexpr PanelInsets FullScreenInsets{0.0, 0.0, 0.0, 0.0};

inline constexpr double ListUnderButton = 20.0;   // twips the picture list reaches under the button's top
inline constexpr double NoticeRaise = 200.0;      // twips the notice stands above the view's middle

} // namespace views
