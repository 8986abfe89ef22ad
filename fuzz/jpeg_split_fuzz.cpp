// A JPEG decoded with its entropy decoding split over two threads, against the plain
// decode of the same bytes: whatever the bytes, the split decode never crashes and
// gives the plain decode's picture, or none where that gives none.
//
// Input: one byte choosing where the second thread starts (1% to 99% of the scan), one
// choosing the decoder's scale M/8, then the file's bytes.
#include "fuzzfile.h"
#include "imaging/jpegscaledecode.h"
#include "imaging/picturedecode.h"

#include <QSize>

#include <cstdint>
#include <string>

namespace {

// Decoded only up to this many pixels, so that a run stays quick.
constexpr long long MaxDecodedPixels = 1 << 18;
constexpr int FullScale = 8;
constexpr int Shares = 99;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::quietToolkit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    const double share = double(data[0] % Shares + 1) / 100;
    const int m = data[1] % FullScale + 1;
    const std::string path = fuzz::putFile("picture.jpg", data + 2, size - 2);
    const imaging::PictureSource source = imaging::readPictureSource(path);
    if (source.isNull() || source.format != imaging::PictureFormat::Jpeg
        || (long long)source.width * source.height > MaxDecodedPixels)
        return 0;
    const QSize atLeast((source.width * m + FullScale - 1) / FullScale, (source.height * m + FullScale - 1) / FullScale);
    const imaging::DecoderScaledJpeg plain = imaging::decodeJpegAtDecoderScale(path, atLeast, nullptr);
    const imaging::DecoderScaledJpeg split = imaging::decodeJpegAtDecoderScale(path, atLeast, nullptr, {true, share});
    if (split.handled != plain.handled || split.image != plain.image)
        fuzz::failure("jpeg_split_fuzz", "the split decode's picture is not the plain decode's");
    return 0;
}
