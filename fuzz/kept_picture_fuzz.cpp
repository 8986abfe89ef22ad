// The kept picture file read as a start reads it (readKeptPicture), for a picture
// file whose stamp is fixed here; whatever it accepts, written back, must give the
// same bytes.
//
// Input: the kept file's bytes.
#include "fuzzfile.h"
#include "imaging/keptpicture.h"
#include "imaging/picturedecode.h"
#include "system/descriptor.h"

#include <fcntl.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

// The picture file the kept file must name, as it is now: the seed corpus holds files
// made for it.
const imaging::PictureKey Current = {"/pictures/shown.jpg", {}, {1234, 5678, 91011, 12, 13}};
constexpr std::uint64_t Colours = 42;

void check(bool holds, const char *what)
{
    if (!holds)
        fuzz::failure("kept_picture_fuzz", what);
}

std::vector<std::uint8_t> bytesOf(const std::string &path)
{
    std::vector<std::uint8_t> bytes;
    FILE *f = std::fopen(path.c_str(), "rb");
    check(f != nullptr, "the written file is gone");
    for (int c; (c = std::fgetc(f)) != EOF;)
        bytes.push_back(std::uint8_t(c));
    std::fclose(f);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string path = fuzz::putFile("kept", data, size);
    std::optional<imaging::KeptPicture> kept;
    {
        const os::Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
        check(fd.get() >= 0, "the input's file is gone");
        kept = imaging::readKeptPicture(fd.get(), (long long)size, Current, Colours);
    }
    if (!kept)
        return 0;
    check(kept->key.file == Current.file && kept->key.stamp == Current.stamp, "kept for another file");
    check(kept->colours == Colours, "kept for other colours");
    check(imaging::pixelSize(kept->image.size()) == kept->key.size && !kept->image.isNull(), "picture of another size");
    const std::string again = path + "-again";
    check(imaging::writeKeptPicture(again, *kept), "accepted picture not written");
    check(bytesOf(again) == std::vector<std::uint8_t>(data, data + size), "written back otherwise");
    return 0;
}
