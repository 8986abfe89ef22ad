// Every flavour of BMP opens in its colours and the right way up: each depth,
// stored bottom-up or top-down, plain, with bit fields or run-length encoded.
#include "imaging/picturedecode.h"
#include "support/imagefixtures.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// With Width 8 a stored row is 1 byte at 1 bit (padded to 4), 4 bytes at 4 bits, 8 at 8, 16 at 16,
// 24 at 24 and 32 at 32, so only the 1-bit rows need padding; Height 6 gives each half three rows.
constexpr int Width = 8, Height = 6;
// The palette flavours store Top as entry 0 and Bottom as entry 1, and the test samples the first
// and last picture rows, so a picture read upside down fails.
const QColor Top(200, 40, 10), Bottom(10, 60, 220);   // the upper and lower halves

// These values go straight into the info header's compression field.
enum Compression : std::uint32_t { Plain = 0, Rle8 = 1, Rle4 = 2, BitFields = 3 };

// Info headers: the common one, and the newest with its colour space fields.
constexpr std::uint32_t InfoHeader = 40, InfoHeaderV5 = 124;
constexpr std::uint32_t SrgbSpace = 0x73524742;   // 'sRGB'
// bmpFile writes the four colour space bytes here, low byte first, counting from the start of the
// info header.
constexpr std::size_t ColourSpaceAt = 56;         // in the info header

// One parameter of the suite; the defaults give a 40-byte header and a two-entry palette whose
// size is written as the colour count.
struct Flavour {
    const char *name;
    int bits;
    Compression compression;
    bool topDown;
    std::uint32_t infoHeader = InfoHeader;
    bool fullPalette = false;   // every entry the depth allows, and a colour count of 0
};

// Appends the low `bytes` bytes of value, low byte first, as BMP fields are stored; put(out,
// 0x0B13, 2) appends 0x13 then 0x0B.
void put(std::vector<std::uint8_t> &out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(std::uint8_t(value >> (8 * i)));
}

// Maps a stored row to its picture row: bottom-up, stored row 0 is picture row 5 and so in the
// lower half; Height / 2 = 3 makes picture rows 0 to 2 the upper half.
bool upper(int storedRow, bool topDown)
{
    const int y = topDown ? storedRow : Height - 1 - storedRow;
    return y < Height / 2;
}

// One stored row of the picture, as the flavour writes it.
std::vector<std::uint8_t> row(const Flavour &f, bool top)
{
    std::vector<std::uint8_t> r;
    const QColor c = top ? Top : Bottom;
    const std::uint32_t index = top ? 0 : 1;
    // Run-length rows are returned whole, without padding: a run of Width pixels, then the 0, 0
    // end-of-line escape.
    switch (f.compression) {
    case Rle8:
        return {std::uint8_t(Width), std::uint8_t(index), 0, 0};   // a run, the row's end
    case Rle4:
        // At 4 bits a run's pixels take the two nibbles in turn, so the index goes in both.
        return {std::uint8_t(Width), std::uint8_t(index << 4 | index), 0, 0};
    default:
        break;
    }
    for (int x = 0; x < Width; ++x) {
        switch (f.bits) {
        case 1:
            if (x % 8 == 0)
                r.push_back(0);
            // The leftmost pixel takes the byte's high bit; with Width 8 one byte holds the whole
            // row.
            r.back() |= std::uint8_t(index << (7 - x % 8));
            break;
        case 4:
            if (x % 2 == 0)
                r.push_back(0);
            // Even columns take the high nibble and odd columns the low one.
            r.back() |= std::uint8_t(index << (x % 2 ? 0 : 4));
            break;
        case 8:
            r.push_back(std::uint8_t(index));
            break;
        case 16:   // 5-6-5 bit fields
            // Top (200, 40, 10) keeps 200 >> 3 = 25, 40 >> 2 = 10 and 10 >> 3 = 1, giving 25 << 11
            // | 10 << 5 | 1 = 51521.
            put(r, std::uint32_t(c.red() >> 3 << 11 | c.green() >> 2 << 5 | c.blue() >> 3), 2);
            break;
        default:   // 24 and 32 bits: B, G, R (and an unused byte)
            // rgb() masked to 0xRRGGBB and written low byte first gives B, G, R; at 32 bits the
            // fourth byte is the masked-off zero.
            put(r, std::uint32_t(c.rgb() & 0xFFFFFF), f.bits / 8);
        }
    }
    // Rows are padded to a multiple of four bytes, so the 1-bit row of one byte becomes four.
    while (r.size() % 4)
        r.push_back(0);
    return r;
}

std::vector<std::uint8_t> bmpFile(const Flavour &f)
{
    constexpr std::uint32_t FileHeader = 14;
    std::vector<std::uint8_t> palette, masks, pixels;
    if (f.bits <= 8) {
        for (const QColor &c : {Top, Bottom})
            put(palette, std::uint32_t(c.rgb() & 0xFFFFFF), 4);
        if (f.fullPalette)
            palette.resize(std::size_t(4) << f.bits, 0x80);
    }
    // The masks match the layouts row writes: 8-8-8 for 32 bits, 5-6-5 for 16.
    if (f.compression == BitFields) {
        const bool wide = f.bits == 32;
        put(masks, wide ? 0xFF0000 : 0xF800, 4);
        put(masks, wide ? 0x00FF00 : 0x07E0, 4);
        put(masks, wide ? 0x0000FF : 0x001F, 4);
    }
    for (int y = 0; y < Height; ++y) {
        const std::vector<std::uint8_t> r = row(f, upper(y, f.topDown));
        pixels.insert(pixels.end(), r.begin(), r.end());
    }
    if (f.compression == Rle8 || f.compression == Rle4) {
        // The last row's 0, 0 end-of-line is dropped and 0, 1, the end-of-picture escape, takes
        // its place.
        pixels.resize(pixels.size() - 2);
        pixels.insert(pixels.end(), {0, 1});   // the picture's end in place of the last row's
    }
    // The pixels start after both headers, the masks and the palette; Palette256 gives 14 + 40 + 0
    // + 8 = 62.
    const std::uint32_t offset = FileHeader + f.infoHeader + std::uint32_t(masks.size() + palette.size());
    std::vector<std::uint8_t> out{'B', 'M'};
    // The file size field, then the reserved field at 0.
    put(out, offset + std::uint32_t(pixels.size()), 4);
    put(out, 0, 4);
    put(out, offset, 4);
    put(out, f.infoHeader, 4);
    put(out, Width, 4);
    // A negative height marks top-down storage; -6 is written as its two's complement bytes, 0xFA
    // 0xFF 0xFF 0xFF.
    put(out, std::uint32_t(f.topDown ? -Height : Height), 4);
    put(out, 1, 2);   // planes
    put(out, std::uint32_t(f.bits), 2);
    put(out, f.compression, 4);
    put(out, std::uint32_t(pixels.size()), 4);
    put(out, 2835, 4);   // 72 dots an inch
    put(out, 2835, 4);
    // The count is of four-byte palette entries, 2 for the short palettes.
    put(out, f.fullPalette ? 0 : std::uint32_t(palette.size() / 4), 4);
    put(out, 0, 4);
    if (f.infoHeader == InfoHeaderV5) {
        // `at` is the start of the 40 bytes of info header already written, so the V5 header
        // extends them with zeros and only the colour space field is set.
        const std::size_t at = out.size() - InfoHeader;
        out.resize(at + InfoHeaderV5, 0);
        out[at + ColourSpaceAt] = std::uint8_t(SrgbSpace);
        out[at + ColourSpaceAt + 1] = std::uint8_t(SrgbSpace >> 8);
        out[at + ColourSpaceAt + 2] = std::uint8_t(SrgbSpace >> 16);
        out[at + ColourSpaceAt + 3] = std::uint8_t(SrgbSpace >> 24);
    }
    // Masks, palette and pixels follow the info header in that order, which is how offset was
    // summed.
    for (const auto *part : {&masks, &palette, &pixels})
        out.insert(out.end(), part->begin(), part->end());
    return out;
}

class BmpFlavours : public ::testing::TestWithParam<Flavour> {};

TEST_P(BmpFlavours, OpenInTheirColoursTheRightWayUp)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const imaging::PictureSource source = fixtures::sourceOfBytes(dir.filePath("flavour.bmp"), bmpFile(GetParam()));
    ASSERT_FALSE(source.isNull());
    ASSERT_EQ(imaging::pictureSize(source), QSize(Width, Height));
    const QImage image = imaging::decodePicture(source, QSize(Width, Height)).image;
    ASSERT_FALSE(image.isNull());
    // Colours as stored; 5 bits a channel drop the low bits.
    const int tolerance = GetParam().bits == 16 ? 8 : 0;
    for (const auto &[y, want] : {std::pair{0, Top}, std::pair{Height - 1, Bottom}}) {
        const QColor got = image.pixelColor(Width / 2, y);
        EXPECT_NEAR(got.red(), want.red(), tolerance) << y;
        EXPECT_NEAR(got.green(), want.green(), tolerance) << y;
        EXPECT_NEAR(got.blue(), want.blue(), tolerance) << y;
    }
}

// Run-length flavours are stored only bottom-up; the last three add a colour count of 0 and the V5
// header with its sRGB colour space.
const Flavour Flavours[] = {
    {"Mono", 1, Plain, false},           {"MonoTopDown", 1, Plain, true},
    {"Palette16", 4, Plain, false},      {"Palette16TopDown", 4, Plain, true},
    {"Palette256", 8, Plain, false},     {"Palette256TopDown", 8, Plain, true},
    {"Rle4", 4, Rle4, false},            {"Rle8", 8, Rle8, false},
    {"BitFields16", 16, BitFields, false}, {"BitFields16TopDown", 16, BitFields, true},
    {"Rgb24", 24, Plain, false},         {"Rgb24TopDown", 24, Plain, true},
    {"Rgb32", 32, Plain, false},         {"Rgb32TopDown", 32, Plain, true},
    {"BitFields32", 32, BitFields, false}, {"BitFields32TopDown", 32, BitFields, true},
    {"Palette256TopDownFull", 8, Plain, true, InfoHeader, true},
    {"Palette256TopDownV5", 8, Plain, true, InfoHeaderV5, true},
    {"Rgb24TopDownV5", 24, Plain, true, InfoHeaderV5},
};

// Test names come from Flavour::name, so each name must be unique and made only of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Imaging, BmpFlavours, ::testing::ValuesIn(Flavours),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
