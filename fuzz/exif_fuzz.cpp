// A JPEG's EXIF orientation as the header reading takes it (readPictureSource): the
// input is the payload of an APP1 "Exif" marker put into a small JPEG stored 16 x 8,
// so that every mutation lands in the EXIF data. The picture must come out at its
// stored size, turned by a quarter exactly when the orientation says so.
#include "fuzzfile.h"
#include "imaging/picturedecode.h"

#include <QBuffer>
#include <QImage>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

const QSize Stored(16, 8);
constexpr char ExifTag[] = "Exif\0";   // six bytes with the terminating zero
constexpr std::size_t MaxSegment = 0xFFFF - 2;   // a marker's payload after its length field

void check(bool holds, const char *what)
{
    if (!holds)
        fuzz::failure("exif_fuzz", what);
}

// The picture without its start marker, written once by the toolkit's JPEG writer.
const QByteArray &pictureAfterStart()
{
    static const QByteArray bytes = [] {
        QImage image(Stored, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        check(image.save(&buffer, "JPEG"), "no JPEG writer");
        return buffer.data().mid(2);
    }();
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::quietToolkit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::size_t payload = std::min(size, MaxSegment - sizeof ExifTag);
    const std::size_t length = 2 + sizeof ExifTag + payload;
    std::vector<std::uint8_t> file = {0xFF, 0xD8, 0xFF, 0xE1, std::uint8_t(length >> 8), std::uint8_t(length)};
    file.insert(file.end(), ExifTag, ExifTag + sizeof ExifTag);
    file.insert(file.end(), data, data + payload);
    const QByteArray &rest = pictureAfterStart();
    file.insert(file.end(), rest.begin(), rest.end());

    const std::string path = fuzz::putFile("oriented.jpg", file.data(), file.size());
    const imaging::PictureSource source = imaging::readPictureSource(path);
    check(!source.isNull(), "the picture is lost");
    check(source.orientation < 8, "orientation beyond three bits");
    const bool quarterTurn = source.orientation & imaging::PictureSource::QuarterTurn;
    const QSize upright = quarterTurn ? Stored.transposed() : Stored;
    check(imaging::pictureSize(source) == upright, "size does not follow the orientation");
    return 0;
}
