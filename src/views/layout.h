#pragma once

// Layout numbers of the two views, as plain functions of the sizes they depend on. Twips.

namespace views {

inline constexpr double PanelWidth = 1815.0;        // widest a side panel gets
inline constexpr double MinimumHeight = 1300.0;     // windowed view, outer height
inline constexpr double AreaWidthMargin = 105.0;    // outer width minus display area width
inline constexpr double AreaHeightMargin = 390.0;   // outer height minus display area height

struct PanelLayout {
    double panelWidth = PanelWidth;   // Drive1, Dir1, List1, Command2
    double dirTop = 0.0;
    double dirHeight = 0.0;
    double buttonLeft = 0.0;
    double buttonTop = 0.0;
    double listHeight = 0.0;
    double labelLeft = 0.0;
    double labelTop = 0.0;
    int DirEdge = 0;
    int ListEdge = 0;
    int AreaW = 0;   // windowed view only
    int AreaH = 0;
};

// The fixed sizes the layouts read: the drive selector's and the button's heights, the notice's size.
struct FixedSizes {
    double driveHeight = 300.0;
    double buttonWidth = PanelWidth;
    double buttonHeight = 495.0;
    double labelWidth = 3135.0;
    double labelHeight = 495.0;
};

// The side panels' width in a windowed view of outer width w: a third of it, at most PanelWidth.
double windowedPanelWidth(double w);
// Windowed view of outer size w x h (h already raised to the minimum).
PanelLayout windowedLayout(double w, double h, const FixedSizes &fixed);
// Full-screen view of size w x h; the panels keep their created width.
PanelLayout fullScreenLayout(double w, double h, const FixedSizes &fixed);

enum class Zone { Left, Right, Middle };
// Which panel a horizontal position reveals; both edges belong to their zone.
Zone hotZone(long long x, int DirEdge, int ListEdge);

// A remembered window size or place: above the limit the fallback is used instead.
double validatedGeometry(double value, double limit, double fallback);

} // namespace views
