// The panels: where they stand, and which the pointer reveals.
#include "views/view.h"

namespace views {

FixedSizes View::fixedSizes() const
{
    FixedSizes fixed;
    // Read from the live controls, so a layout follows their real sizes rather than the defaults
    // FixedSizes starts with.
    fixed.driveHeight = m_c.Drive1->height();
    fixed.buttonWidth = m_c.Command2->width();
    fixed.buttonHeight = m_c.Command2->height();
    fixed.labelWidth = m_c.Label1->width();
    fixed.labelHeight = m_c.Label1->height();
    return fixed;
}

void View::applyPanels(const PanelLayout &l)
{
    m_c.Drive1->setLeft(0);
    m_c.Drive1->setTop(0);
    m_c.Dir1->setTop(l.dirTop);
    m_c.Dir1->setHeight(l.dirHeight);
    m_state.DirEdge = l.DirEdge;
    m_c.Command2->setLeft(l.buttonLeft);
    m_c.Command2->setTop(l.buttonTop);
    m_c.List1->setHeight(l.listHeight);
    m_c.List1->setLeft(l.buttonLeft);
    m_c.Label1->setTop(l.labelTop);
    m_c.Label1->setLeft(l.labelLeft);
    // Twice the empty-folder notice's width, centred under it.
    m_notice->setLeft(l.labelLeft - m_c.Label1->width() / 2);
    // The trash notice's top is Label1's bottom, so it shows right below the empty-folder notice.
    m_notice->setTop(l.labelTop + m_c.Label1->height());
    m_notice->setWidth(2 * m_c.Label1->width());
    m_notice->setHeight(2 * m_c.Label1->height());
    m_state.ListEdge = l.ListEdge;
}

void View::ShowPanels(long long x)
{
    // The full-screen view also hands the keyboard to the panel it reveals.
    const bool focus = m_kind == engine::ViewKind::FullScreen;
    // Left and Right only reveal, and only Middle hides, so a revealed panel stays up until the
    // pointer enters the middle zone.
    switch (hotZone(x, m_state.DirEdge, m_state.ListEdge)) {
    case Zone::Left:
        m_c.Drive1->setVisible(true);
        m_c.Dir1->setVisible(true);
        if (focus)
            m_c.Dir1->setFocus();
        break;
    case Zone::Right:
        m_c.List1->setVisible(true);
        if (focus)
            m_c.List1->setFocus();
        m_c.Command2->setVisible(true);
        break;
    case Zone::Middle:
        m_c.Drive1->setVisible(false);
        m_c.Dir1->setVisible(false);
        m_c.List1->setVisible(false);
        m_c.Command2->setVisible(false);
        break;
    }
}

} // namespace views
