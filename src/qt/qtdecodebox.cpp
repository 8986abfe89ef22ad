#include "qt/qtdecodebox.h"

namespace qt {

QtDecodeBox::QtDecodeBox(const core::ScreenMetrics &screen)
    : m_screen(screen)
{
}

bool QtDecodeBox::load(const std::string &file)
{
    m_source = m_provider->source(file);
    return !m_source.isNull();
}

double QtDecodeBox::width() const
{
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
