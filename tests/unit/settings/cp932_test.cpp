// Code page 932 and UTF-8 conversions: round trips, invalid input, characters that cannot be carried.
#include "settings/cp932.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using settings::cp932ToText;
using settings::textToCp932;
using settings::textToUtf8;
using settings::utf8ToCp932;
using settings::utf8ToText;

// One text in both forms; the round-trip test checks each direction separately.
struct CodePageCase {
    const char *name;
    std::string utf8;
    std::string bytes;
};

std::ostream &operator<<(std::ostream &os, const CodePageCase &c)
{
    return os << c.name;
}

class CodePageRoundTrip : public testing::TestWithParam<CodePageCase> {};

TEST_P(CodePageRoundTrip, convertsBothWays)
{
    const CodePageCase &c = GetParam();
    // utf8ToCp932 gives an optional, compared here with the expected bytes.
    EXPECT_EQ(utf8ToCp932(c.utf8), c.bytes);
    // The way back goes through UTF-32 text, so each row checks cp932ToText and textToUtf8
    // together.
    EXPECT_EQ(textToUtf8(cp932ToText(c.bytes)), c.utf8);
}

// Backslash and tilde stay single, unchanged bytes. Several rows have a second byte equal to an
// ASCII letter, bracket or backslash, so the pair must be read as one character. The empty and
// zero-byte rows show that a zero byte is kept rather than taken as an end.
const CodePageCase codePageCases[] = {
    {"ascii", "abc XYZ 09", "abc XYZ 09"},
    {"backslashIsNotYen", "C:\\pics", "C:\\pics"},
    {"tildeIsNotOverline", "~", "~"},
    {"katakanaWithLetterTrailByte", "ア", "\x83\x41"},
    {"trailByteIsBackslash", "表", "\x95\x5C"},
    {"trailByteIsBracket", "ゾ", "\x83\x5D"},
    {"section", "設定", "\x90\xDD\x92\xE8"},
    {"halfWidthKatakana", "ｱｲ", "\xB1\xB2"},
    {"necRow", "①", "\x87\x40"},
    {"ibmExtension", "ⅰ", "\xFA\x40"},
    {"fullWidthTilde", "～", "\x81\x60"},
    {"fullWidthMinus", "－", "\x81\x7C"},
    {"fullWidthLettersAndParentheses", "モードＣ（最大化）",
     "\x83\x82\x81\x5B\x83\x68\x82\x62\x81\x69\x8D\xC5\x91\xE5\x89\xBB\x81\x6A"},
    {"empty", "", ""},
    {"zeroByte", std::string("a\0b", 3), std::string("a\0b", 3)},
};

// The case name becomes the test name, so each name is written as a plain identifier.
INSTANTIATE_TEST_SUITE_P(Cp932, CodePageRoundTrip, testing::ValuesIn(codePageCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Cp932, zeroBytesBecomeZeroCharacters)
{
    // Each zero byte becomes one zero character; the buffer is not cut at the first zero.
    const std::string buffer(256, '\0');
    EXPECT_EQ(cp932ToText(buffer), std::u32string(256, U'\0'));

    // Eight characters of two bytes each fill 16 bytes, and padding to 256 adds 240 zeros, so the
    // text holds 8 + 240 = 248 characters.
    std::string value = *utf8ToCp932("ウィンドウモード");
    value.resize(256, '\0');
    const std::u32string text = cp932ToText(value);
    ASSERT_EQ(text.size(), 8u + 240u);
    EXPECT_EQ(text.substr(0, 8), U"ウィンドウモード");
    EXPECT_EQ(text.substr(8), std::u32string(240, U'\0'));
}

struct InvalidCase {
    const char *name;
    std::string bytes;
    std::u32string text;
};

std::ostream &operator<<(std::ostream &os, const InvalidCase &c)
{
    return os << c.name;
}

class Cp932Invalid : public testing::TestWithParam<InvalidCase> {};

TEST_P(Cp932Invalid, replacesEachOffendingByteAndGoesOn)
{
    // Each byte that cannot start or finish a character becomes one U+FFFD. A lead byte followed
    // by a byte that cannot trail, such as a blank or a zero, is replaced alone, and the next byte
    // is read on its own.
    EXPECT_EQ(cp932ToText(GetParam().bytes), GetParam().text);
}

const InvalidCase invalidCases[] = {
    {"unassignedSingleByte", "\x80" "a", U"\uFFFDa"},
    {"unassignedHighBytes", "\xFD\xFE\xFF", U"\uFFFD\uFFFD\uFFFD"},
    {"truncatedAtEnd", "a\x83", U"a\uFFFD"},
    {"leadBeforeBlank", "\x81 x", U"\uFFFD x"},
    {"leadBeforeZero", std::string("\x83\0", 2), std::u32string(U"\uFFFD\0", 2)},
    {"goodAfterBad", "\xFF\x83\x41", U"\uFFFDア"},
    {"cutDoubleByteTail", "\x83\x41\x83", U"ア\uFFFD"},
};

INSTANTIATE_TEST_SUITE_P(Cp932, Cp932Invalid, testing::ValuesIn(invalidCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Cp932, randomBytesAlwaysConvert)
{
    // A fixed seed, so the same 65,536 bytes are used in every run.
    std::mt19937 random(932);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string bytes(1 << 16, '\0');
    for (char &b : bytes)
        b = char(byte(random));
    const std::u32string text = cp932ToText(bytes);
    // Every character comes from one byte or from a two-byte pair.
    EXPECT_GE(text.size(), bytes.size() / 2);
    EXPECT_LE(text.size(), bytes.size());
    // Whatever came out that is not a replacement goes back to code page 932.
    std::u32string clean;
    for (char32_t c : text) {
        if (c != U'\uFFFD')
            clean.push_back(c);
    }
    // textToCp932 must carry every character that cp932ToText produced.
    EXPECT_TRUE(textToCp932(clean).has_value());
}

struct UncarriedCase {
    const char *name;
    std::u32string text;
};

std::ostream &operator<<(std::ostream &os, const UncarriedCase &c)
{
    return os << c.name;
}

class Cp932Uncarried : public testing::TestWithParam<UncarriedCase> {};

TEST_P(Cp932Uncarried, givesNothing)
{
    // One uncarried character makes the whole conversion fail; the second call puts it inside a
    // path.
    EXPECT_EQ(textToCp932(GetParam().text), std::nullopt);
    EXPECT_EQ(textToCp932(U"/pics/" + GetParam().text + U"/x"), std::nullopt);
}

// The yen sign is refused, in line with the round-trip rows where the backslash byte stays a
// backslash.
const UncarriedCase uncarriedCases[] = {
    {"outsideBasicPlane", U"𠮷"},
    {"emoji", U"😀"},
    {"yenSign", U"¥"},
    {"hangul", U"한"},
    {"replacementCharacter", U"\uFFFD"},
    {"loneSurrogate", std::u32string(1, char32_t(0xD800))},
    {"beyondUnicode", std::u32string(1, char32_t(0x110000))},
};

INSTANTIATE_TEST_SUITE_P(Cp932, Cp932Uncarried, testing::ValuesIn(uncarriedCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Cp932, malformedUtf8IsNotCarried)
{
    // Unlike utf8ToText, which replaces bad bytes, utf8ToCp932 refuses a cut sequence or an
    // invalid byte outright.
    EXPECT_EQ(utf8ToCp932("\xE3\x81"), std::nullopt);
    EXPECT_EQ(utf8ToCp932("a\xFF"), std::nullopt);
}

struct Utf8Case {
    const char *name;
    std::string utf8;
    std::u32string text;
};

std::ostream &operator<<(std::ostream &os, const Utf8Case &c)
{
    return os << c.name;
}

class Utf8Decode : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Decode, decodes)
{
    EXPECT_EQ(utf8ToText(GetParam().utf8), GetParam().text);
}

// Every byte of a bad sequence becomes its own U+FFFD: two for the overlong pair, three for the
// encoded surrogate and four for the sequence above U+10FFFF. A truncated pair before 'a' gives
// two replacements and then the 'a'.
const Utf8Case utf8Cases[] = {
    {"ascii", "a/b", U"a/b"},
    {"twoBytes", "\xC3\xA9", U"é"},
    {"threeBytes", "ぴとりか", U"ぴとりか"},
    {"fourBytes", "\xF0\xA0\xAE\xB7", U"𠮷"},
    {"zero", std::string("\0", 1), std::u32string(1, U'\0')},
    {"overlong", "\xC0\xAF", U"\uFFFD\uFFFD"},
    {"encodedSurrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
    {"truncated", "\xE3\x81" "a", U"\uFFFD\uFFFDa"},
    {"strayContinuation", "\x80" "a", U"\uFFFDa"},
    {"beyondUnicode", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
};

INSTANTIATE_TEST_SUITE_P(Cp932, Utf8Decode, testing::ValuesIn(utf8Cases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Cp932, utf8EncodesEveryLengthAndReplacesNonCharacters)
{
    const std::u32string text = U"a\u00E9\u3042\U00020BB7";
    EXPECT_EQ(textToUtf8(text), "a\xC3\xA9\xE3\x81\x82\xF0\xA0\xAE\xB7");
    EXPECT_EQ(utf8ToText(textToUtf8(text)), text);
    // A lone surrogate, or a value above U+10FFFF, is written as the three bytes of U+FFFD.
    EXPECT_EQ(textToUtf8(std::u32string(1, char32_t(0xDC00))), "\xEF\xBF\xBD");
    EXPECT_EQ(textToUtf8(std::u32string(1, char32_t(0x110000))), "\xEF\xBF\xBD");
}

} // namespace
