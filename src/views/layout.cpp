/*
 * Turns a view's outer size and its controls' fixed sizes into twip positions for the panels, the
 * button, the image list and the notice. windowedLayout and fullScreenLayout both go through the
 * shared panels helper and differ only in panel width, button width and insets; the windowed one
 * also sizes the picture area. The two rounded integer edges it stores are the limits that hotZone
 * tests pointer positions against.
 */
#include "views/layout.h"

#include "core/twips.h"

namespace views {

using core::roundEven;

// The parts both views place alike, from the panel width and the edges' insets.
static PanelLayout panels(double w, double h, double panel, double buttonWidth,
                          const FixedSizes &fixed, const PanelInsets &insets)
{
    PanelLayout l;
    l.panelWidth = panel;
    l.dirTop = fixed.driveHeight;
    l.dirHeight = h - fixed.driveHeight - insets.dir;
    l.DirEdge = int(roundEven(panel));
    l.buttonLeft = w - buttonWidth - insets.right;
    l.buttonTop = h - fixed.buttonHeight - insets.bottom;
    // The image list reaches ListUnderButton past the button's top, less its own inset.
    l.listHeight = h - fixed.buttonHeight + ListUnderButton - insets.list;
    l.labelTop = (h - fixed.labelHeight) / 2 - NoticeRaise;
    l.labelLeft = (w - fixed.labelWidth) / 2;
    // The right hot zone starts at the button's left, which is also where the image list stands.
    l.ListEdge = int(roundEven(l.buttonLeft));
    return l;
}

double windowedPanelWidth(double w)
{
    // A third of w when that is smaller, so on a narrow window each panel and the middle get a
    // third.
    return w / 3 < PanelWidth ? w / 3 : PanelWidth;
}

PanelLayout windowedLayout(double w, double h, const FixedSizes &fixed)
{
    const double panel = windowedPanelWidth(w);
    // The windowed button is as wide as the panel, not its created width.
    PanelLayout l = panels(w, h, panel, panel, fixed, WindowedInsets);
    l.AreaW = int(roundEven(w - AreaWidthMargin));
    l.AreaH = int(roundEven(h - AreaHeightMargin));
    return l;
}

PanelLayout fullScreenLayout(double w, double h, const FixedSizes &fixed)
{
    return panels(w, h, PanelWidth, fixed.buttonWidth, fixed, FullScreenInsets);
}

Zone hotZone(long long x, int DirEdge, int ListEdge)
{
    // An x exactly on an edge counts for that edge's panel; if the edges cross, Left is tested
    // first and wins.
    if (x <= DirEdge)
        return Zone::Left;
    if (x >= ListEdge)
        return Zone::Right;
    return Zone::Middle;
}

double validatedGeometry(double value, double limit, double fallback)
{
    // A value equal to the limit is kept.
    return value > limit ? fallback : value;
}

} // namespace views
