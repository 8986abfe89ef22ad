// A decoding helper's answer as the viewer reads it: the reply checked against the
// request and the memory file's size, then the colours it names built into a profile
// and used on a few pixels. An accepted answer lies inside the memory file and has the
// size asked for.
//
// Input: the request's width and height (4 bytes each, little-endian), the memory
// file's size (8 bytes), the reply's bytes, then the profile's bytes.
#include "decodehelper/protocol.h"
#include "fuzzfile.h"
#include "imaging/cicpprofile.h"
#include "imaging/colour.h"
#include "imaging/helperreply.h"

#include <QImage>

#include <cstdint>
#include <cstring>

namespace {

void check(bool holds, const char *what)
{
    if (!holds)
        fuzz::failure("helper_reply_fuzz", what);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::quietToolkit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    constexpr std::size_t Head = 16;
    if (size < Head)
        return 0;
    decodehelper::Request request;
    std::memcpy(&request.width, data, 4);
    std::memcpy(&request.height, data + 4, 4);
    std::uint64_t memoryBytes = 0;
    std::memcpy(&memoryBytes, data + 8, 8);
    const std::size_t replyBytes = std::min(size - Head, sizeof(decodehelper::Reply));
    const std::span<const std::uint8_t> reply(data + Head, replyBytes);
    const std::optional<imaging::HelperAnswer> answer = imaging::checkedAnswer(reply, request, memoryBytes);
    if (!answer)
        return 0;
    check(std::uint32_t(answer->width) == request.width && std::uint32_t(answer->height) == request.height,
          "another size than asked");
    check(answer->pixelBytes == 4ULL * request.width * request.height, "pixels of another size");
    check(answer->pixelBytes <= memoryBytes && answer->iccBytes <= memoryBytes - answer->pixelBytes,
          "beyond the memory file");
    imaging::IccProfile profile;
    if (answer->colour == decodehelper::Colour::Icc)
        profile.assign(data + Head + replyBytes, data + size);
    else if (answer->colour == decodehelper::Colour::Primaries)
        profile = imaging::profileOfPrimaries(answer->primaries);
    QImage pixels(4, 4, QImage::Format_RGB32);
    pixels.fill(Qt::darkCyan);
    static const imaging::ColourTransforms display;
    display.convert(pixels, profile);
    return 0;
}
