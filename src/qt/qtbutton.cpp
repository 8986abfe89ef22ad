/*
 * Builds a push button control with the panels' bold font, then forwards its clicks to onClick and
 * its presses to onMouseDown. panelFont registers the panel face's substitute once per process
 * before any font is made from that face.
 */
#include "qt/qtbutton.h"

#include "core/texts.h"

#include <mutex>

namespace qt {

QFont panelFont(double points)
{
    static std::once_flag substituted;
    std::call_once(substituted, [] {
        QFont::insertSubstitution(QString::fromUtf8(texts::PanelFont),
                                  QString::fromUtf8(texts::PanelFontSubstitute));
    });
    QFont font(QString::fromUtf8(texts::PanelFont));
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

QtButton::QtButton(QWidget *parent, const core::ScreenMetrics &screen, const std::string &caption, double fontPoints)
    : QtControl<core::Button>(new QPushButton(QString::fromStdString(caption), parent), screen)
{
    button()->setFont(panelFont(fontPoints));
    // A press on the button stays with the button and does not reach the form beneath it.
    button()->setAttribute(Qt::WA_NoMousePropagation);
    QObject::connect(button(), &QPushButton::clicked, button(), [this] {
        if (onClick) {
            core::Handler handler = onClick;   // the handler may replace itself
            handler();
        }
    });
    // Only presses are forwarded; with no move handler, mouse tracking is left off.
    watch(&onMouseDown, nullptr, nullptr);
}

} // namespace qt
