#include "qt/qtdecodebox.h"

#include "imaging/pictureprovider.h"

namespace qt {

QtDecodeBox::QtDecodeBox(const core::ScreenMetrics &screen)
    : m_screen(screen)
{
}

bool QtDecodeBox::load(const std::string &file)
{
    m_source = imaging::readPictureSource(file);
    return !m_source.isNull();
}

double QtDecodeBox::width() const
{
    return m_source.size.isEmpty() ? 0.0 : m_source.size.width() * m_screen.tppX;
}

double QtDecodeBox::height() const
{
    return m_source.size.isEmpty() ? 0.0 : m_source.size.height() * m_screen.tppY;
}

void QtDecodeBox::readAhead(const std::vector<std::string> &files)
{
    // The picture boxes name the decoding box they draw from: the same address.
    if (m_provider)
        m_provider->readAhead(static_cast<const core::DecodeBox *>(this), files);
}

} // namespace qt
