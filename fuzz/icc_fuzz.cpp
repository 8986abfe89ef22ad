// Colour profiles as pictures carry them: a JPEG's header walked marker by marker
// (jpegMarkers) and its profile joined from APP2 chunks (jpegColour), a bitmap's
// profile taken from its V5 header (bmpColour). Each profile found then goes to the
// colour conversion as a decode's would, RGB and CMYK.
//
// Input: the file's bytes.
#include "fuzzfile.h"
#include "imaging/bmpheader.h"
#include "imaging/colour.h"
#include "imaging/jpegheader.h"

#include <QImage>

#include <cstdint>
#include <span>
#include <vector>

namespace {

void check(bool holds, const char *what)
{
    if (!holds)
        fuzz::failure("icc_fuzz", what);
}

// Converts a small picture and two CMYK pixels through the profile.
void convert(const imaging::IccProfile &profile, bool adobe)
{
    // Shared by every run, as a display's transforms are shared by every decode.
    static const imaging::ColourTransforms transforms;
    QImage image(2, 2, QImage::Format_RGB888);
    image.fill(Qt::darkMagenta);
    transforms.convert(image, profile);
    const std::uint8_t cmyk[8] = {0, 64, 128, 255, 255, 128, 64, 0};
    std::uint8_t rgb[6];
    transforms.cmyk(profile, adobe).toRgb(cmyk, rgb, 2);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::span<const std::uint8_t> file(data, size);

    const std::vector<imaging::JpegMarker> markers = imaging::jpegMarkers(file);
    std::size_t payloads = 0;
    for (const imaging::JpegMarker &marker : markers) {
        check(marker.data >= data && marker.size <= size && marker.data - data <= std::ptrdiff_t(size - marker.size),
              "marker outside the file");
        payloads += marker.size;
    }
    const imaging::JpegColour jpeg = imaging::jpegColour(markers);
    check(jpeg.profile.size() <= payloads, "profile larger than its chunks");
    if (!jpeg.profile.empty())
        convert(jpeg.profile, jpeg.adobe);

    const imaging::BmpColour bmp = imaging::bmpColour(file);
    check(bmp.kind == imaging::BmpColour::Kind::Embedded || bmp.profile.empty(), "profile without its kind");
    check(bmp.profile.size() <= size && bmp.profile.size() <= imaging::MaxIccProfileBytes, "profile beyond the file");
    if (bmp.kind == imaging::BmpColour::Kind::Embedded)
        convert(bmp.profile, false);
    return 0;
}
