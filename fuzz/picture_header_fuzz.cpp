// A picture file's header read as a slot's picture is (readPictureSource): the format
// by the name's extension and the content, the size it claims, an icon's best entry,
// the orientation. What it accepts must hold: a size within the pixels accepted, an
// orientation of three bits, an entry that exists. A small accepted picture is also
// decoded, so the decoders' own readers (the JPEG source, a bitmap's colour header)
// run on the same bytes.
//
// Input: one byte choosing the file name's extension, then the file's bytes.
#include "fuzzfile.h"
#include "imaging/picturedecode.h"

#include <QSize>

#include <cstdint>
#include <string>

namespace {

const char *const Extensions[] = {"", ".jpg", ".bmp", ".gif", ".ico"};

// Decoded only up to this many pixels, so that a run stays quick.
constexpr long long MaxDecodedPixels = 1 << 16;
// The size a decode is asked for: a small slot's.
const QSize DecodeTarget(24, 16);

void check(bool holds, const char *what)
{
    if (!holds)
        fuzz::failure("picture_header_fuzz", what);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::quietToolkit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::string name = std::string("picture") + Extensions[data[0] % std::size(Extensions)];
    const std::string path = fuzz::putFile(name, data + 1, size - 1);
    const imaging::PictureSource source = imaging::readPictureSource(path);
    if (source.isNull())
        return 0;
    check(source.file == path, "another file named");
    const long long pixels = (long long)source.width * source.height;
    check(source.width > 0 && source.height > 0 && pixels <= imaging::MaxPicturePixels, "size beyond the limit");
    check(source.orientation < 8, "orientation beyond three bits");
    check(source.format == imaging::PictureFormat::Jpeg || source.orientation == 0,
          "orientation of a format without one");
    check(source.imageIndex >= 0, "negative entry");
    if (pixels <= MaxDecodedPixels) {
        const QImage image = imaging::decodePicture(source, DecodeTarget).image;
        check(image.isNull() || image.size() == DecodeTarget, "decoded at another size");
    }
    return 0;
}
