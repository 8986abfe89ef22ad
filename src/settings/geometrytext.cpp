/*
 * Converts twips between doubles and the settings file's decimal text. geometryText rounds through
 * printf's scientific form and rebuilds the digits in positional form. parseGeometry checks the
 * number's shape by hand before handing it to from_chars, so forms outside that shape, such as
 * "inf", "nan" or hex, are refused.
 */
#include "settings/geometrytext.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace settings {

namespace {

constexpr int SignificantDigits = 7;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::size_t skipDigits(std::string_view s, std::size_t i)
{
    while (i < s.size() && isDigit(s[i]))
        ++i;
    return i;
}

} // namespace

std::optional<std::string> geometryText(double twips)
{
    if (!std::isfinite(twips))
        return std::nullopt;
    if (twips == 0.0)
        return std::string("0");

    // "%.6e" rounds to 7 significant digits exactly as "%.7g" would; the digits
    // are then laid out in positional form, whatever the magnitude.
    char scientific[64];
    // 1234.5 gives "1.234500e+03": the digits "1234500" and the exponent 3; 0.00125 gives
    // "1.250000e-03".
    std::snprintf(scientific, sizeof scientific, "%.*e", SignificantDigits - 1, twips);
    const std::string_view s(scientific);
    const bool negative = s.front() == '-';
    const std::size_t ePos = s.find('e');
    std::string digits;
    for (std::size_t i = negative ? 1 : 0; i < ePos; ++i) {
        if (isDigit(s[i]))
            digits.push_back(s[i]);
    }
    const int exponent = std::atoi(scientific + ePos + 1);
    // "1234500" becomes "12345", and "6000000" becomes "6". The size check keeps a lone "0".
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string text = negative ? "-" : "";
    if (exponent >= 0) {
        const std::size_t whole = std::size_t(exponent) + 1;
        // 6000: the digit "6", whole 4, so three zeros are padded on to give "6000".
        if (digits.size() <= whole) {
            text += digits;
            text.append(whole - digits.size(), '0');
        } else {
            // 1234.5: whole is 4, so "1234" + "." + "5".
            text += digits.substr(0, whole);
            text += '.';
            text += digits.substr(whole);
        }
    } else {
        text += "0.";
        // 0.00125: exponent -3 gives "0." and two zeros, then "125".
        text.append(std::size_t(-exponent - 1), '0');
        text += digits;
    }
    return text;
}

std::optional<double> parseGeometry(std::string_view text)
{
    // Trailing NUL padding, as in "12\0\0", is stripped before the shape check.
    while (!text.empty() && text.back() == '\0')
        text.remove_suffix(1);

    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    const std::size_t intEnd = skipDigits(text, i);
    std::size_t end = intEnd;
    std::size_t fractionDigits = 0;
    if (end < text.size() && text[end] == '.') {
        const std::size_t fracEnd = skipDigits(text, end + 1);
        fractionDigits = fracEnd - (end + 1);
        end = fracEnd;
    }
    // A sign alone, or a "." with no digit on either side, is refused; ".5" and "5." both pass.
    if (intEnd == i && fractionDigits == 0)
        return std::nullopt;
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        std::size_t e = end + 1;
        if (e < text.size() && (text[e] == '+' || text[e] == '-'))
            ++e;
        const std::size_t expEnd = skipDigits(text, e);
        // An "e" with no exponent digits, as in "1e" or "1e+", is refused rather than read as 1.
        if (expEnd == e)
            return std::nullopt;
        end = expEnd;
    }
    if (end != text.size())
        return std::nullopt;

    // from_chars takes no leading "+".
    const std::size_t start = (text.front() == '+') ? 1 : 0;
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(text.data() + start, text.data() + text.size(), value);
    // After the shape check the whole text must be consumed. A value past double range gives an
    // error code and is refused.
    if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace settings
