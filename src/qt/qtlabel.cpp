/*
 * Sets up the label's QLabel with the panel font at the given points, no background fill, the
 * palette's highlighted-text colour for its text, and top-left alignment.
 */
#include "qt/qtlabel.h"

#include "qt/qtbutton.h"

#include <QPalette>

namespace qt {

QtLabel::QtLabel(QWidget *parent, const core::ScreenMetrics &screen, const std::string &caption, double fontPoints)
    : QtControl<core::Label>(new QLabel(QString::fromStdString(caption), parent), screen)
{
    QLabel *l = label();
    l->setFont(panelFont(fontPoints));
    l->setAutoFillBackground(false);
    l->setAttribute(Qt::WA_TranslucentBackground);
    QPalette palette = l->palette();
    palette.setColor(QPalette::WindowText, palette.color(QPalette::HighlightedText));
    l->setPalette(palette);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Mouse events on the label stop here instead of passing on to the parent widget beneath it.
    l->setAttribute(Qt::WA_NoMousePropagation);
    watch(nullptr, nullptr, nullptr);
}

} // namespace qt
