#include "engine/imagename.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace engine {

// Start of the last n UTF-8 characters of text (the whole text when it is shorter).
static size_t lastCharacters(const std::string &text, int n)
{
    size_t pos = text.size();
    while (n > 0 && pos > 0) {
        --pos;
        if ((static_cast<unsigned char>(text[pos]) & 0xC0) != 0x80)
            --n;
    }
    return pos;
}

bool IsImageName(const std::string &name)
{
    std::string tail = name.substr(lastCharacters(name, 3));
    // Only A to Z are lower-cased: full-width letters never match.
    std::transform(tail.begin(), tail.end(), tail.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; });
    static constexpr std::array<std::string_view, 4> kinds = {"jpg", "bmp", "ico", "gif"};
    return std::find(kinds.begin(), kinds.end(), tail) != kinds.end();
}

} // namespace engine
