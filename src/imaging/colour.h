#pragma once

#include "imaging/iccprofile.h"
#include "imaging/tunables.h"

#include <QImage>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace imaging {

// Converts pictures from the profiles they carry to the display's colours,
// keeping each transform built for a profile's bytes. Thread-safe: transforms
// are shared between threads. A broken or unsuitable profile gives no
// conversion and the picture as it is; pictures without a profile count as sRGB.
class ColourTransforms {
public:
    // display: the screen's profile; empty, or one that cannot be read, means sRGB.
    explicit ColourTransforms(const IccProfile &display = {});
    ~ColourTransforms();
    ColourTransforms(const ColourTransforms &) = delete;
    ColourTransforms &operator=(const ColourTransforms &) = delete;

    // image: Format_RGB888, Format_RGB32 or Format_ARGB32_Premultiplied,
    // converted in place. False when it was left as it is.
    bool convert(QImage &image, const IccProfile &profile) const;

    // Tells displays apart across runs: 0 for sRGB, else made from the profile's bytes.
    std::uint64_t displayTag() const { return m_displayTag; }

    // Turns rows of CMYK, as the JPEG decoder gives them, into R, G, B bytes
    // in the display's colours: through the profile when it is a usable CMYK
    // one, else by the plain formula R = 255 (1 - C)(1 - K).
    class Cmyk {
    public:
        void toRgb(const std::uint8_t *cmyk, std::uint8_t *rgb, int pixels) const;

    private:
        friend class ColourTransforms;
        std::shared_ptr<void> m_transform;
        bool m_inverted = false;
    };
    Cmyk cmyk(const IccProfile &profile, bool inverted) const;

private:
    std::shared_ptr<void> transform(const IccProfile &profile, std::uint32_t inputType,
                                    std::uint32_t outputType) const;

    std::shared_ptr<void> m_display;   // the destination profile
    bool m_displayIsSrgb = true;
    std::uint64_t m_displayTag = 0;
    mutable std::mutex m_mutex;
    // By input and output pixel type and the profile's length and digest, so that a
    // kept key costs a few bytes whatever the profile's size; null for a profile that
    // gave none.
    mutable std::map<std::string, std::shared_ptr<void>> m_transforms;
};

} // namespace imaging
