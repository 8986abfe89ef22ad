#pragma once

#include "core/controls.h"
#include "imaging/picturedecode.h"
#include "core/twips.h"

namespace imaging { class PictureProvider; }

namespace qt {

// The hidden decoding box: learns a picture's format, upright size and
// orientation from its header and keeps them as a PictureSource; the pixels
// are decoded later, at the size a picture box needs.
class QtDecodeBox : public core::DecodeBox {
public:
    explicit QtDecodeBox(const core::ScreenMetrics &screen);

    // False when the file cannot be read or is not a BMP, JPEG, GIF or ICO
    // picture within the pixel budget; the box is then empty (size 0).
    bool load(const std::string &file) override;
    double width() const override;
    double height() const override;
    // Hands the hint to the provider, naming this box as the view that asks.
    void readAhead(const std::vector<std::string> &files) override;

    // The provider the view's picture boxes use; none, no reading ahead.
    void setProvider(imaging::PictureProvider *provider) { m_provider = provider; }

    const imaging::PictureSource &source() const { return m_source; }

private:
    core::ScreenMetrics m_screen;   // a copy: the box may outlive whatever it was given
    imaging::PictureSource m_source;
    imaging::PictureProvider *m_provider = nullptr;
};

} // namespace qt
