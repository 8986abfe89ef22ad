#pragma once

#include "platform/controls.h"
#include "platform/picturedecode.h"
#include "platform/twips.h"

namespace platform {

class PictureProvider;

// The hidden decoding box: learns a picture's format, upright size and
// orientation from its header and keeps them as a PictureSource; the pixels
// are decoded later, at the size a picture box needs.
class QtDecodeBox : public DecodeBox {
public:
    explicit QtDecodeBox(const ScreenMetrics &screen);

    // False when the file cannot be read or is not a BMP, JPEG, GIF or ICO
    // picture within the pixel budget; the box is then empty (size 0).
    bool load(const std::string &file) override;
    double width() const override;
    double height() const override;
    // Hands the hint to the provider, naming this box as the view that asks.
    void readAhead(const std::vector<std::string> &files) override;

    // The provider the view's picture boxes use; none, no reading ahead.
    void setProvider(PictureProvider *provider) { m_provider = provider; }

    const PictureSource &source() const { return m_source; }

private:
    ScreenMetrics m_screen;   // a copy: the box may outlive whatever it was given
    PictureSource m_source;
    PictureProvider *m_provider = nullptr;
};

} // namespace platform
