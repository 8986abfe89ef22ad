/*
 * Maps picture file names and decoder type names to the four classic formats through one table.
 * When all decoded formats are chosen, it tests names against a wider extension list instead; both
 * lookups lower only ASCII letters.
 */
#include "core/pictureformat.h"

#include <algorithm>

namespace core {

namespace {

struct FormatNames {
    PictureFormat format;
    std::string_view ending;   // of a file name, lower case
    std::string_view type;     // what decoders call it
    std::string_view alias;    // another type name for the same contents; "" none
};

// Endings are compared on the last three characters only, so "x.jpeg" gives "peg" and matches no
// row.
constexpr FormatNames Formats[] = {
    {PictureFormat::Jpeg, "jpg", "jpeg", "jpg"},
    {PictureFormat::Bmp, "bmp", "bmp", "dib"},
    {PictureFormat::Ico, "ico", "ico", ""},
    {PictureFormat::Gif, "gif", "gif", ""},
};

char lowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// Start of the last n UTF-8 characters of text (the whole text when it is shorter).
std::size_t lastCharacters(const std::string &text, int n)
{
    // Continuation bytes (10xxxxxx) are passed without counting, so the cut lands on a lead byte:
    // "é.jpg" with n 3 stops at "j".
    std::size_t pos = text.size();
    while (n > 0 && pos > 0) {
        --pos;
        if ((static_cast<unsigned char>(text[pos]) & 0xC0) != 0x80)
            --n;
    }
    return pos;
}

// The extensions of every format decoded, lower case, for FormatChoice::All.
constexpr std::string_view PictureExtensions[] = {
    "jpg", "jpeg", "jpe", "jfif", "bmp", "dib", "gif", "ico", "png",
    "apng", "webp", "avif", "heic", "heif", "hif", "jxl", "tif", "tiff",
};

} // namespace

bool isPictureName(const std::string &name, FormatChoice choice)
{
    // No dot is needed here: "photojpg" counts as JPEG.
    if (choice == FormatChoice::Classic)
        return formatOfName(name).has_value();
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return false;
    // Everything after the last dot: "a.tar.gif" gives "gif", and a trailing dot gives "", which
    // matches nothing.
    std::string extension = name.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(), lowerAscii);
    return std::find(std::begin(PictureExtensions), std::end(PictureExtensions), extension)
           != std::end(PictureExtensions);
}

std::optional<PictureFormat> formatOfName(const std::string &name)
{
    std::string tail = name.substr(lastCharacters(name, 3));
    std::transform(tail.begin(), tail.end(), tail.begin(), lowerAscii);
    for (const FormatNames &f : Formats) {
        if (tail == f.ending)
            return f.format;
    }
    return std::nullopt;
}

std::optional<PictureFormat> formatOfType(std::string_view type)
{
    std::string lower(type);
    std::transform(lower.begin(), lower.end(), lower.begin(), lowerAscii);
    for (const FormatNames &f : Formats) {
        // The alias lets "jpg" and "dib" name JPEG and BMP; an empty alias is skipped.
        if (lower == f.type || (!f.alias.empty() && lower == f.alias))
            return f.format;
    }
    return std::nullopt;
}

std::string_view typeName(PictureFormat format)
{
    for (const FormatNames &f : Formats) {
        if (f.format == format)
            return f.type;
    }
    return {};
}

} // namespace core
