#include "settings/cp932.h"

#include "core/utf8.h"

#include <array>
#include <cerrno>
#include <iconv.h>

namespace settings {

namespace {

constexpr char32_t Replacement = U'\uFFFD';

// glibc's "SHIFT_JIS" maps 0x5C to the yen sign and lacks the vendor rows that
// Japanese desktop files hold; "CP932" is the code page those files use.
constexpr const char *CodePage = "CP932";
constexpr const char *Wide = "UTF-32LE";

class Iconv {
public:
    Iconv(const char *to, const char *from) : m_cd(iconv_open(to, from)) {}
    ~Iconv()
    {
        if (valid())
            iconv_close(m_cd);
    }
    Iconv(const Iconv &) = delete;
    Iconv &operator=(const Iconv &) = delete;

    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    void reset() { iconv(m_cd, nullptr, nullptr, nullptr, nullptr); }
    // Runs the bytes through the converter a buffer at a time, handing what comes out to
    // take(bytes, size). At a byte that starts no valid character, refused(in, inLeft)
    // steps past it and says true to go on, or says false to give up; false when given up.
    template <class Take, class Refused>
    bool convert(char *in, std::size_t inLeft, Take take, Refused refused)
    {
        std::array<char, 4096> buffer;
        while (inLeft > 0) {
            char *o = buffer.data();
            std::size_t outLeft = buffer.size();
            const std::size_t r = iconv(m_cd, &in, &inLeft, &o, &outLeft);
            const int error = errno;
            take(buffer.data(), std::size_t(o - buffer.data()));
            if (r != static_cast<std::size_t>(-1) || error == E2BIG)
                continue;
            if (!refused(in, inLeft))
                return false;
        }
        return true;
    }

private:
    iconv_t m_cd;
};

void appendWide(std::u32string &out, const char *bytes, std::size_t size)
{
    const auto *b = reinterpret_cast<const unsigned char *>(bytes);
    for (std::size_t i = 0; i + 3 < size; i += 4)
        out.push_back(char32_t(b[i]) | char32_t(b[i + 1]) << 8 | char32_t(b[i + 2]) << 16
                      | char32_t(b[i + 3]) << 24);
}

bool isScalarValue(char32_t c)
{
    return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

} // namespace

std::u32string cp932ToText(std::string_view bytes)
{
    std::u32string out;
    out.reserve(bytes.size());
    Iconv cd(Wide, CodePage);
    if (!cd.valid()) {
        // Without the converter only ASCII can be told apart.
        for (unsigned char b : bytes)
            out.push_back(b < 0x80 ? char32_t(b) : Replacement);
        return out;
    }

    cd.convert(
        const_cast<char *>(bytes.data()), bytes.size(),
        [&out](const char *converted, std::size_t size) { appendWide(out, converted, size); },
        [&out, &cd](char *&in, std::size_t &inLeft) {
            // EILSEQ or EINVAL: replace that one byte and go on; its neighbour may
            // start a good character.
            out.push_back(Replacement);
            ++in;
            --inLeft;
            cd.reset();
            return true;
        });
    return out;
}

std::optional<std::string> textToCp932(std::u32string_view text)
{
    std::string wide;
    wide.reserve(text.size() * 4);
    for (char32_t c : text) {
        if (!isScalarValue(c))
            return std::nullopt;
        for (int shift = 0; shift < 32; shift += 8)
            wide.push_back(char((c >> shift) & 0xFF));
    }

    Iconv cd(CodePage, Wide);
    if (!cd.valid())
        return std::nullopt;

    std::string out;
    out.reserve(text.size() * 2);
    // A character the code page lacks is not carried at all.
    const bool whole = cd.convert(
        wide.data(), wide.size(),
        [&out](const char *converted, std::size_t size) { out.append(converted, size); },
        [](char *&, std::size_t &) { return false; });
    if (!whole)
        return std::nullopt;
    // The converter maps a few characters to look-alikes (U+00A5 to 0x5C);
    // such a name would come back as another name, so it is not carried either.
    if (cp932ToText(out) != text)
        return std::nullopt;
    return out;
}

std::optional<std::string> utf8ToCp932(std::string_view utf8)
{
    // Malformed UTF-8 decodes to U+FFFD, which code page 932 cannot carry.
    return textToCp932(utf8ToText(utf8));
}

std::string textToUtf8(std::u32string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        core::appendUtf8Form(out, isScalarValue(c) ? c : Replacement);
    }
    return out;
}

std::u32string utf8ToText(std::string_view utf8)
{
    std::u32string out;
    out.reserve(utf8.size());
    const auto *b = reinterpret_cast<const unsigned char *>(utf8.data());
    const std::size_t size = utf8.size();
    std::size_t i = 0;
    while (i < size) {
        const unsigned char lead = b[i];
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        int length = 0;
        char32_t c = 0;
        char32_t minimum = 0;
        if ((lead & 0xE0) == 0xC0) {
            length = 2;
            c = lead & 0x1F;
            minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            c = lead & 0x0F;
            minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            c = lead & 0x07;
            minimum = 0x10000;
        }
        bool good = length > 0 && i + std::size_t(length) <= size;
        for (int k = 1; good && k < length; ++k) {
            if ((b[i + k] & 0xC0) != 0x80)
                good = false;
            else
                c = c << 6 | (b[i + k] & 0x3F);
        }
        if (good && c >= minimum && isScalarValue(c)) {
            out.push_back(c);
            i += std::size_t(length);
        } else {
            // One replacement per offending byte, like the code page side.
            out.push_back(Replacement);
            ++i;
        }
    }
    return out;
}

} // namespace settings
