#pragma once

#include "core/controls.h"
#include "core/twips.h"
#include "imaging/pictureprovider.h"

namespace qt {

// The hidden decoding box: learns a picture's format, upright size and
// orientation from its header, through its provider, and keeps them as its
// source; the pixels are decoded later, at the size a picture box needs.
class QtDecodeBox : public core::DecodeBox {
public:
    // screen: the window's, read anew at every measure, so that it follows the window to
    // another screen.
    explicit QtDecodeBox(const core::ScreenMetrics &screen);

    // False when the file cannot be read or is not a picture of one of the
    // formats within the pixel budget; the box is then empty (size 0).
    using core::DecodeBox::load;
    bool load(const std::string &file, int quarterTurns) override;
    double width() const override;
    double height() const override;
    const imaging::PictureSource &source() const override { return m_source; }
    // Hands the hint to the provider for the box's view.
    void readAhead(const std::vector<std::string> &files) override;

    // The provider the view's picture boxes use, and the context they ask
    // under; nullptr goes back to reading headers on the spot and no reading ahead.
    void setProvider(imaging::PictureProvider *provider, imaging::ReadAheadContext context)
    {
        m_provider = provider ? provider : &imaging::directPictureProvider();
        m_context = context;
    }

private:
    const core::ScreenMetrics &m_screen;
    imaging::PictureSource m_source;
    imaging::PictureProvider *m_provider = &imaging::directPictureProvider();
    imaging::ReadAheadContext m_context;
};

} // namespace qt
