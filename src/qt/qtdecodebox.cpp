/*
 * Reads a picture's header through the provider and keeps its size and orientation, with any
 * requested turn folded in. Width and height give that size in twips of the screen as it is at the
 * moment of asking.
 */
#include "qt/qtdecodebox.h"

#include "core/quarterturn.h"

namespace qt {

QtDecodeBox::QtDecodeBox(const core::ScreenMetrics &screen)
    : m_screen(screen)
{
}

bool QtDecodeBox::load(const std::string &file, int quarterTurns)
{
    m_source = m_provider->source(file);
    // A null source, meaning the file was unreadable or not a picture, is left as it is, and load
    // reports false.
    if (!m_source.isNull() && core::wholeTurns(quarterTurns) != 0) {
        // The turn joins the orientation: every size asked for and decoded is the turned one.
        m_source.orientation = core::turnedOrientation(m_source.orientation, quarterTurns);
        m_source.quarterTurns = core::wholeTurns(quarterTurns);
        const core::TurnedSize size = core::turnedSize(m_source.width, m_source.height, quarterTurns);
        m_source.width = size.width;
        m_source.height = size.height;
    }
    return !m_source.isNull();
}

double QtDecodeBox::width() const
{
    // Pixels times twips per pixel: a picture 400 pixels wide at 15 twips per pixel is 6000 twips.
    return m_source.isNull() ? 0.0 : m_source.width * m_screen.tppX;
}

double QtDecodeBox::height() const
{
    return m_source.isNull() ? 0.0 : m_source.height * m_screen.tppY;
}

void QtDecodeBox::readAhead(const std::vector<std::string> &files)
{
    m_provider->readAhead(m_context, files);
}

} // namespace qt
