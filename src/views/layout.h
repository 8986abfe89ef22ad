#pragma once

// Layout numbers of the two views, as plain functions of the sizes they depend on. Twips.

#include "views/constants.h"

namespace views {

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
    double driveHeight = DriveHeight;
    double buttonWidth = PanelWidth;
    double buttonHeight = ButtonHeight;
    double labelWidth = LabelWidth;
    double labelHeight = LabelHeight;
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
