#include "system/namecompare.h"

#include "core/utf8.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cwctype>
#include <locale.h>
#include <string_view>
#include <utility>

namespace os {

namespace {

bool isDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

// Decodes one UTF-8 sequence at s[i] and advances i. A byte that does not
// start a valid sequence stands for itself, placed after every code point.
char32_t nextCodePoint(const std::string &s, std::size_t &i)
{
    const auto byte = [&s](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int length = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if ((b0 & 0xE0) == 0xC0) {
        length = 2; cp = b0 & 0x1F; minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3; cp = b0 & 0x0F; minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4; cp = b0 & 0x07; minimum = 0x10000;
    }
    if (length == 0 || i + length > s.size()) {
        ++i;
        return 0x110000 + b0;
    }
    for (int k = 1; k < length; ++k) {
        const unsigned char b = byte(i + k);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0x110000 + b0;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return 0x110000 + b0;
    }
    i += length;
    return cp;
}

char32_t fold(char32_t cp)
{
    if (cp < 0x80)
        return (cp >= 'A' && cp <= 'Z') ? cp + ('a' - 'A') : cp;
    if (cp > 0x10FFFF)
        return cp;
    // Unicode lower case, whatever locale the program was started in.
    static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
    return unicode ? char32_t(towlower_l(wint_t(cp), unicode)) : cp;
}

// Compares the digit runs starting at a[i] and b[j] by value and moves past them.
int compareNumbers(const std::string &a, std::size_t &i, const std::string &b, std::size_t &j)
{
    while (i < a.size() && a[i] == '0' && i + 1 < a.size() && isDigit(a[i + 1]))
        ++i;
    while (j < b.size() && b[j] == '0' && j + 1 < b.size() && isDigit(b[j + 1]))
        ++j;
    std::size_t ei = i;
    while (ei < a.size() && isDigit(a[ei]))
        ++ei;
    std::size_t ej = j;
    while (ej < b.size() && isDigit(b[ej]))
        ++ej;
    // Without leading zeros the longer run is the larger number.
    if (ei - i != ej - j)
        return ei - i < ej - j ? -1 : 1;
    for (; i < ei; ++i, ++j) {
        if (a[i] != b[j])
            return a[i] < b[j] ? -1 : 1;
    }
    j = ej;
    return 0;
}

int compareFolded(const std::string &a, const std::string &b)
{
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        const unsigned char ca = static_cast<unsigned char>(a[i]);
        const unsigned char cb = static_cast<unsigned char>(b[j]);
        if (isDigit(ca) && isDigit(cb)) {
            if (const int c = compareNumbers(a, i, b, j))
                return c;
            continue;
        }
        if (ca < 0x80 && cb < 0x80) {
            // The common case, without decoding: ASCII folds A-Z only.
            const unsigned char fa = (ca >= 'A' && ca <= 'Z') ? ca + ('a' - 'A') : ca;
            const unsigned char fb = (cb >= 'A' && cb <= 'Z') ? cb + ('a' - 'A') : cb;
            if (fa != fb)
                return fa < fb ? -1 : 1;
            ++i;
            ++j;
            continue;
        }
        // A number against any other character sorts as its first digit would;
        // all digits lie between the same two neighbours, so the order stays consistent.
        const char32_t pa = fold(nextCodePoint(a, i));
        const char32_t pb = fold(nextCodePoint(b, j));
        if (pa != pb)
            return pa < pb ? -1 : 1;
    }
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return 0;
}

// A sort key: bytes that compare as compareFolded compares the names. Each
// character is its folded code point in UTF-8's form, whose bytes keep the
// code points' order, the stand-ins for invalid bytes past U+10FFFF included.
// A run of digits is the byte '0', which no character yields, so that it sorts
// against any other character as its first digit would; then the length of
// its value, one byte below LongRun or LongRun and four bytes; then the
// value's digits, so that runs compare by value.
constexpr unsigned char DigitRun = '0';
constexpr std::size_t LongRun = 0xFF;

void appendKey(std::string &key, const std::string &name)
{
    std::size_t i = 0;
    while (i < name.size()) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (isDigit(c)) {
            // As compareNumbers reads a run: leading zeros dropped, one zero kept.
            while (i + 1 < name.size() && name[i] == '0' && isDigit(name[i + 1]))
                ++i;
            std::size_t end = i;
            while (end < name.size() && isDigit(name[end]))
                ++end;
            const std::size_t length = end - i;
            key.push_back(char(DigitRun));
            if (length < LongRun) {
                key.push_back(char(length));
            } else {
                key.push_back(char(LongRun));
                for (int b = 3; b >= 0; --b)
                    key.push_back(char((std::uint32_t(length) >> (8 * b)) & 0xFF));
            }
            key.append(name, i, length);
            i = end;
        } else if (c < 0x80) {
            key.push_back(char((c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c));
            ++i;
        } else {
            core::appendUtf8Form(key, fold(nextCodePoint(name, i)));
        }
    }
}

} // namespace

void sortNames(std::vector<std::string> &names)
{
    // All keys in one buffer. Each name sorts by eight bytes of its key taken
    // past what all the keys share, and by the whole key only on a tie there.
    std::size_t nameBytes = 0;
    for (const std::string &name : names)
        nameBytes += name.size();
    std::string keys;
    keys.reserve(nameBytes + nameBytes / 2);   // a key is about as long as its name
    struct Keyed {
        std::uint64_t head;
        std::uint32_t at;
        std::uint32_t length;
        std::uint32_t name;
    };
    std::vector<Keyed> keyed(names.size());
    for (std::size_t n = 0; n < names.size(); ++n) {
        keyed[n].at = std::uint32_t(keys.size());
        appendKey(keys, names[n]);
        keyed[n].length = std::uint32_t(keys.size() - keyed[n].at);
        keyed[n].name = std::uint32_t(n);
    }
    const auto keyOf = [&keys](const Keyed &k) { return std::string_view(keys).substr(k.at, k.length); };
    std::size_t shared = keyed.empty() ? 0 : keyed[0].length;
    for (const Keyed &k : keyed) {
        const std::string_view first = keyOf(keyed[0]);
        const std::string_view key = keyOf(k);
        std::size_t same = 0;
        while (same < shared && same < key.size() && key[same] == first[same])
            ++same;
        shared = same;
    }
    for (Keyed &k : keyed) {
        k.head = 0;
        for (std::size_t b = shared; b < shared + 8; ++b)
            k.head = (k.head << 8) | (b < k.length ? static_cast<unsigned char>(keys[k.at + b]) : 0u);
    }
    // Names equal under the folded order fall back to byte order, as compareNames does.
    std::sort(keyed.begin(), keyed.end(), [&](const Keyed &a, const Keyed &b) {
        if (a.head != b.head)
            return a.head < b.head;
        if (const int c = keyOf(a).compare(keyOf(b)))
            return c < 0;
        return names[a.name] < names[b.name];
    });
    // Each name moves to its place along the cycles of the order, with no second vector.
    for (std::size_t start = 0; start < keyed.size(); ++start) {
        if (keyed[start].name == start)
            continue;
        std::string held = std::move(names[start]);
        std::size_t place = start;
        for (;;) {
            const std::size_t from = std::exchange(keyed[place].name, std::uint32_t(place));
            if (from == start) {
                names[place] = std::move(held);
                break;
            }
            names[place] = std::move(names[from]);
            place = from;
        }
    }
}

int compareNames(const std::string &a, const std::string &b)
{
    if (const int c = compareFolded(a, b))
        return c;
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace os
