/*
 * Reads only a picture's header into a PictureSource and reports its upright size in twips: pixels
 * times twips per pixel.
 */
#include "platform/qtdecodebox.h"

namespace platform {

QtDecodeBox::QtDecodeBox(const ScreenMetrics &screen)
    : m_screen(screen)
{
}

bool QtDecodeBox::load(const std::string &file)
{
    m_source = readPictureSource(file);
    return !m_source.isNull();
}

double QtDecodeBox::width() const
{
    // For example, 800 pixels at 15 twips per pixel gives 12000.
    return m_source.size.isEmpty() ? 0.0 : m_source.size.width() * m_screen.tppX;
}

double QtDecodeBox::height() const
{
    return m_source.size.isEmpty() ? 0.0 : m_source.size.height() * m_screen.tppY;
}

} // namespace platform
