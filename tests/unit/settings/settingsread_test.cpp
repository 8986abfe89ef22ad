// The settings read: the three cutting rules over the converted 256-byte buffer,
// and the typed readers with their defaults and fall-backs.
#include "settingsfixture.h"

#include "core/texts.h"
#include "settings/profilefile.h"

#include <algorithm>
#include <cmath>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using settings::ReadRule;
using settingstest::settingsBytes;
using settingstest::SettingsFixture;
using settingstest::sjis;

// Only compared as a string: readLastFolder hands it back as the fall-back, so the tests never
// create this folder.
const std::string programFolder = "/opt/pitorika";

// ---- The three rules ----

struct RuleCase {
    // Used as the test's name by the instantiation's lambda and printed by operator<<, so each one
    // must be a distinct identifier that gtest accepts.
    const char *name;
    std::string stored;  // the value's bytes as the file holds them
    ReadRule rule;
    // nullopt means read returns no value at all, not the "DEF" default, because the key is
    // present but the rule finds its value unusable.
    std::optional<std::string> expected;
};

// Lets gtest print a failing case by its name instead of dumping its raw bytes.
std::ostream &operator<<(std::ostream &os, const RuleCase &c)
{
    return os << c.name;
}

class SettingsReadRule : public SettingsFixture, public testing::WithParamInterface<RuleCase> {};

TEST_P(SettingsReadRule, cutsValue)
{
    const RuleCase &c = GetParam();
    // The CP932 pieces are joined with c.stored as it stands, so a case can store bytes that are
    // not valid in any encoding, such as "\x80".
    putFile(sjis("[設定]\r\n") + sjis(texts::KeyWindowStyle) + "=" + c.stored + "\r\n");
    // The key is always present here, so "DEF" never comes back; only the rule decides the result.
    EXPECT_EQ(settingsFile().read(texts::KeyWindowStyle, "DEF", c.rule), c.expected);
}

// Built with a count because a "\0" literal would make an empty string. In
// byteDoubleByteGetsZeroPadding, 設定 is 2 characters but 4 bytes, so the byte-count rule keeps 4
// characters, and the 2 past the text are zero characters.
const std::string nul(1, '\0');

const RuleCase ruleCases[] = {
    // Half-count: m = n / 2, half to even; the zero characters behind the value count.
    {"halfDoubleByteOnly", sjis("ウィンドウモード"), ReadRule::HalfCount, "ウィンドウモード"},
    {"halfOneSingleByteAfterIsDropped", sjis("ウィンドウモード") + "x", ReadRule::HalfCount,
     "ウィンドウモード"},
    {"halfTwoSingleBytesAfterKeepOne", sjis("ウィンドウモード") + "xy", ReadRule::HalfCount,
     "ウィンドウモードx"},
    {"halfNineteenBytesGiveTen", sjis("モードＣ（最大化）") + "x", ReadRule::HalfCount,
     "モードＣ（最大化）x"},
    {"halfSingleByteValueLosesHalf", "WindowMode", ReadRule::HalfCount, "Windo"},
    {"halfThreeBytesRoundUpToEven", "abc", ReadRule::HalfCount, "ab"},
    {"halfFiveBytesRoundDownToEven", "abcde", ReadRule::HalfCount, "ab"},
    {"halfOneByteGivesNothing", "a", ReadRule::HalfCount, ""},
    {"halfBlanksAroundIgnored", " \t " + sjis("フルスクリーンモード") + " \t", ReadRule::HalfCount,
     "フルスクリーンモード"},
    {"halfEmptyStaysEmpty", "", ReadRule::HalfCount, ""},
    // Byte-count: n characters, zero characters included when the value is double-byte.
    {"byteNumber", "6000", ReadRule::ByteCount, "6000"},
    {"byteNegativeNumber", "-2000", ReadRule::ByteCount, "-2000"},
    {"byteDoubleByteGetsZeroPadding", sjis("設定"), ReadRule::ByteCount, "設定" + nul + nul},
    {"byteEmptyStaysEmpty", "", ReadRule::ByteCount, ""},
    // Terminator: up to the first "*", and a value without one is unusable.
    {"terminatorFolder", "/home/u/pics*", ReadRule::Terminator, "/home/u/pics"},
    {"terminatorFirstStarEnds", "/a*b*", ReadRule::Terminator, "/a"},
    {"terminatorStarAlone", "*", ReadRule::Terminator, ""},
    {"terminatorMissingStar", "/home/u/pics", ReadRule::Terminator, std::nullopt},
    {"terminatorEmpty", "", ReadRule::Terminator, std::nullopt},
    {"terminatorBackslashTrailByte", sjis("/写真/表*"), ReadRule::Terminator, "/写真/表"},
    {"terminatorInvalidByteReplaced", "\x80x*", ReadRule::Terminator, "\xEF\xBF\xBDx"},
};

// Names each instance after its case, so a failure report shows, for example,
// halfOneByteGivesNothing.
INSTANTIATE_TEST_SUITE_P(Settings, SettingsReadRule, testing::ValuesIn(ruleCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(SettingsFixture, missingKeyUsesDefaultByTheSameRule)
{
    // The section exists but holds only an unrelated key, so every read below falls back to the
    // default given to it.
    putFile(settingsBytes({"他のキー=1"}));
    const settings::SettingsFile file = settingsFile();
    EXPECT_EQ(file.read(texts::KeyWindowStyle, texts::WindowMode, ReadRule::HalfCount),
              texts::WindowMode);
    EXPECT_EQ(file.read(texts::KeyWidth, "6000", ReadRule::ByteCount), "6000");
    // DefaultLastImage, cut by the terminator rule, gives the same string that readLastImage
    // returns when nothing usable is stored.
    EXPECT_EQ(file.read(texts::KeyLastImage, texts::DefaultLastImage, ReadRule::Terminator),
              "/////////");
    // A single-byte default is cut by the half-count rule like a stored value.
    EXPECT_EQ(file.read(texts::KeyWindowStyle, "abcd", ReadRule::HalfCount), "ab");
}

TEST_F(SettingsFixture, keysOfAnotherSectionAreNotRead)
{
    // The wanted key appears only under another section ahead of [設定], so it must not match, and
    // the style falls back to WindowMode.
    putFile(sjis("[別]\r\nウィンドウスタイル=フルスクリーンモード\r\n[設定]\r\n"));
    EXPECT_EQ(settingsFile().readWindowStyle(), texts::WindowMode);
}

// The file is read once: a change made to it afterwards is not seen, while the
// program's own write is, as a view made after a view switch reads it back.
TEST_F(SettingsFixture, fileIsReadOnceAndItsOwnWriteReadsBack)
{
    // Made before the file exists; the first read below loads it, so loading happens at the first
    // read and not at construction.
    const settings::SettingsFile file = settingsFile();
    putFile(settingsBytes({"画像表示モード=モードＡ（標準）"}));
    EXPECT_EQ(file.readDisplayMode(), texts::ModeA);
    putFile(settingsBytes({"画像表示モード=モードＣ（最大化）", "ウィンドウスタイル=フルスクリーンモード"}));
    // The file on disk now says ModeC and full screen, yet the reads still give the contents
    // loaded at the first read.
    EXPECT_EQ(file.readDisplayMode(), texts::ModeA);
    EXPECT_EQ(file.readWindowStyle(), texts::WindowMode);

    settings::IniValues v;
    v.visibleForm = core::FormId::FullScreen;
    v.hyouziMode = core::DisplayMode::B;
    v.path = "/pics";
    v.selectedImage = "a.jpg";
    // After a write, later reads return the written values even though the file is not read again.
    ASSERT_TRUE(file.write(v));
    EXPECT_EQ(file.readDisplayMode(), texts::ModeB);
    EXPECT_EQ(file.readWindowStyle(), texts::FullScreenMode);
    EXPECT_EQ(file.readLastImage(), "a.jpg");
}

// ---- Files too large to be settings ----

struct SizeCase {
    const char *name;
    std::uintmax_t size;   // the file, its settings at the start and zero bytes behind them
    // True expects the stored ModeA and a successful write. False expects defaults, one stderr
    // line when reading and one when writing, write returning false, and the file left as it was.
    bool read;
};

std::ostream &operator<<(std::ostream &os, const SizeCase &c)
{
    return os << c.name;
}

class SettingsFileSize : public SettingsFixture, public testing::WithParamInterface<SizeCase> {};

// Above the size no settings file reaches, every key gives its default and says so
// once, and the exit's write leaves the file as it was; a sparse file of 100 GiB
// is never taken into memory.
TEST_P(SettingsFileSize, largerThanTheCapGivesDefaultsAndIsLeftAlone)
{
    const SizeCase &c = GetParam();
    const std::string stored = settingsBytes({"画像表示モード=モードＡ（標準）"});
    putFile(stored);
    // Grows the file to c.size with zero bytes after the settings without writing them, so the 100
    // GiB case needs no disk space where the file system supports holes.
    ASSERT_EQ(::truncate(path().c_str(), off_t(c.size)), 0);
    const settings::SettingsFile file = settingsFile();

    // Both reads fall inside one capture, and the newline count expects at most one message, so an
    // oversized file is reported once per SettingsFile, not once per key.
    testing::internal::CaptureStderr();
    const std::string mode = file.readDisplayMode();
    const std::string style = file.readWindowStyle();
    const std::string said = testing::internal::GetCapturedStderr();
    // ModeB is readDisplayMode's default, as the no-file test shows, so it tells a read file
    // (ModeA) from a skipped one.
    EXPECT_EQ(mode, c.read ? texts::ModeA : texts::ModeB);
    EXPECT_EQ(style, texts::WindowMode);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), c.read ? 0 : 1) << said;

    settings::IniValues v;
    v.visibleForm = core::FormId::FullScreen;
    v.hyouziMode = core::DisplayMode::C;
    v.path = "/pics";
    v.selectedImage = "a.jpg";
    testing::internal::CaptureStderr();
    // write reports whether it wrote; for an oversized file it refuses.
    EXPECT_EQ(file.write(v), c.read);
    const std::string saidOnWrite = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(saidOnWrite.begin(), saidOnWrite.end(), '\n'), c.read ? 0 : 1) << saidOnWrite;
    struct stat st {};
    ASSERT_EQ(::stat(path().c_str(), &st), 0);
    // Only the refused case is inspected: the size must be unchanged and the leading bytes still
    // the original settings.
    if (!c.read) {
        EXPECT_EQ(std::uintmax_t(st.st_size), c.size);
        // Only the first stored.size() bytes are read back, so the 100 GiB file is never taken
        // into memory by the test either.
        std::string start(stored.size(), '\0');
        std::ifstream(path(), std::ios::binary).read(start.data(), std::streamsize(start.size()));
        EXPECT_EQ(start, stored);
    }
}

// atTheCap is still read, so a file exactly MaxProfileFileSize bytes long counts as settings; one
// byte more does not.
const SizeCase sizeCases[] = {
    {"atTheCap", settings::MaxProfileFileSize, true},
    {"oneByteAbove", settings::MaxProfileFileSize + 1, false},
    {"sparse100GiB", std::uintmax_t(100) << 30, false},
};

INSTANTIATE_TEST_SUITE_P(Settings, SettingsFileSize, testing::ValuesIn(sizeCases),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- Typed readers ----

TEST_F(SettingsFixture, withoutFileEveryReaderGivesItsDefault)
{
    // No putFile here, so the file is missing and each typed reader falls back to its own default.
    const settings::SettingsFile file = settingsFile();
    EXPECT_EQ(file.readWindowStyle(), texts::WindowMode);
    EXPECT_EQ(file.readDisplayMode(), texts::ModeB);
    // The last folder's default is the argument passed in, not a fixed text.
    EXPECT_EQ(file.readLastFolder(programFolder), programFolder);
    EXPECT_EQ(file.readLastImage(), "/////////");
    EXPECT_EQ(file.readGeometry(settings::WindowWidth), 6000.0);
    EXPECT_EQ(file.readGeometry(settings::WindowHeight), 4500.0);
    EXPECT_EQ(file.readGeometry(settings::WindowTop), 0.0);
    EXPECT_EQ(file.readGeometry(settings::WindowLeft), 0.0);
}

TEST_F(SettingsFixture, storedValuesReadBack)
{
    // Folder and image names end in * for the terminator rule; numbers may be negative or
    // fractional.
    putFile(settingsBytes({"ウィンドウスタイル=フルスクリーンモード", "画像表示モード=モードＣ（最大化）",
                           "最後に見たフォルダ=/home/u/写真*", "最後に見た画像=表紙.jpg*",
                           "ウィンドウの幅=7200", "ウィンドウの高さ=5400", "ウィンドウの上端=-300",
                           "ウィンドウの左端=1234.5"}));
    const settings::SettingsFile file = settingsFile();
    EXPECT_EQ(file.readWindowStyle(), texts::FullScreenMode);
    EXPECT_EQ(file.readDisplayMode(), texts::ModeC);
    EXPECT_EQ(file.readLastFolder(programFolder), "/home/u/写真");
    EXPECT_EQ(file.readLastImage(), "表紙.jpg");
    EXPECT_EQ(file.readGeometry(settings::WindowWidth), 7200.0);
    EXPECT_EQ(file.readGeometry(settings::WindowHeight), 5400.0);
    EXPECT_EQ(file.readGeometry(settings::WindowTop), -300.0);
    EXPECT_EQ(file.readGeometry(settings::WindowLeft), 1234.5);
}

TEST_F(SettingsFixture, oneTrailingSingleByteKeepsWindowStyleButSpoilsModeC)
{
    // For the style, 17 bytes halve to 8.5, which rounds to 8 characters, so x is dropped. For the
    // mode, 19 bytes halve to 9.5, which rounds to 10, so x stays and the value no longer equals
    // ModeC.
    putFile(settingsBytes({"ウィンドウスタイル=ウィンドウモードx", "画像表示モード=モードＣ（最大化）x"}));
    EXPECT_EQ(settingsFile().readWindowStyle(), texts::WindowMode);
    EXPECT_NE(settingsFile().readDisplayMode(), texts::ModeC);
}

TEST_F(SettingsFixture, singleByteSpellingsAreNotTheFixedValues)
{
    // ASCII spellings are cut too: WindowMode, 10 bytes, keeps 5 characters, and ModeB, 5 bytes,
    // keeps 2, so neither equals the fixed value.
    putFile(settingsBytes({"ウィンドウスタイル=WindowMode", "画像表示モード=ModeB"}));
    EXPECT_NE(settingsFile().readWindowStyle(), texts::WindowMode);
    EXPECT_NE(settingsFile().readDisplayMode(), texts::ModeB);
}

TEST_F(SettingsFixture, emptyPresentValuesDoNotFallBack)
{
    // A present value, even one made only of blanks, is returned stripped and empty rather than
    // replaced by the default.
    putFile(settingsBytes({"ウィンドウスタイル=", "画像表示モード=  "}));
    EXPECT_EQ(settingsFile().readWindowStyle(), "");
    EXPECT_EQ(settingsFile().readDisplayMode(), "");
}

struct NameCase {
    const char *name;
    std::optional<std::string> stored;  // UTF-8 value, nullopt for a missing key
    std::string expected;
};

std::ostream &operator<<(std::ostream &os, const NameCase &c)
{
    return os << c.name;
}

// For a missing key, an unrelated line is written instead, so the section still exists and only
// the asked key is absent.
std::vector<std::string> linesWith(const char *key, const std::optional<std::string> &value)
{
    if (!value)
        return {"ウィンドウスタイル=ウィンドウモード"};
    return {std::string(key) + "=" + *value};
}

class LastFolderRead : public SettingsFixture, public testing::WithParamInterface<NameCase> {};

TEST_P(LastFolderRead, fallsBackToProgramFolder)
{
    putFile(settingsBytes(linesWith(texts::KeyLastFolder, GetParam().stored)));
    EXPECT_EQ(settingsFile().readLastFolder(programFolder), GetParam().expected);
}

// folder254 plus * puts the star at byte 255, which is kept. folder255 plus * puts it at byte 256,
// which the cut loses, so the value counts as having no star.
const std::string folder254 = "/" + std::string(253, 'f');
const std::string folder255 = "/" + std::string(254, 'f');

// A lone * gives an empty folder rather than the fall-back, while a missing star, an empty value
// or a lost star falls back.
const NameCase lastFolderCases[] = {
    {"missing", std::nullopt, programFolder},
    {"stored", "/home/u/pics*", "/home/u/pics"},
    {"withoutStar", "/home/u/pics", programFolder},
    {"empty", "", programFolder},
    {"starAlone", "*", ""},
    {"blanksAround", "  /home/u/pics*  ", "/home/u/pics"},
    {"longestThatFits", folder254 + "*", folder254},
    {"cutBefore255thByteStar", folder255 + "*", programFolder},
};

INSTANTIATE_TEST_SUITE_P(Settings, LastFolderRead, testing::ValuesIn(lastFolderCases),
                         [](const auto &info) { return std::string(info.param.name); });

class LastImageRead : public SettingsFixture, public testing::WithParamInterface<NameCase> {};

TEST_P(LastImageRead, fallsBackToNoName)
{
    putFile(settingsBytes(linesWith(texts::KeyLastImage, GetParam().stored)));
    EXPECT_EQ(settingsFile().readLastImage(), GetParam().expected);
}

// A lone * gives an empty name, meaning no image is selected, while every unusable value gives
// "/////////".
const NameCase lastImageCases[] = {
    {"missing", std::nullopt, "/////////"},
    {"stored", "a.jpg*", "a.jpg"},
    {"withoutStar", "a.jpg", "/////////"},
    {"empty", "", "/////////"},
    {"starAloneMeansNoSelection", "*", ""},
};

INSTANTIATE_TEST_SUITE_P(Settings, LastImageRead, testing::ValuesIn(lastImageCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(SettingsFixture, programFolderOutsideCodePageStillServesAsDefault)
{
    // The emoji has no CP932 form, yet the default comes back unchanged, both with no file and
    // with an empty stored value.
    const std::string exotic = "/home/😀/pitorika";
    EXPECT_EQ(settingsFile().readLastFolder(exotic), exotic);
    putFile(settingsBytes({"最後に見たフォルダ=*"}));
    EXPECT_EQ(settingsFile().readLastFolder(exotic), "");
    putFile(settingsBytes({"最後に見たフォルダ=/x*"}));
    EXPECT_EQ(settingsFile().readLastFolder(exotic), "/x");
    putFile(settingsBytes({"最後に見たフォルダ="}));
    EXPECT_EQ(settingsFile().readLastFolder(exotic), exotic);
}

struct GeometryCase {
    const char *name;
    std::optional<std::string> stored;  // nullopt: key missing
    double expected;                    // the default is 6000
};

std::ostream &operator<<(std::ostream &os, const GeometryCase &c)
{
    return os << c.name;
}

class GeometryRead : public SettingsFixture, public testing::WithParamInterface<GeometryCase> {};

TEST_P(GeometryRead, parsesNumberOrUsesDefault)
{
    // The width key; its default in these cases is 6000.
    putFile(settingsBytes(linesWith(texts::KeyWidth, GetParam().stored)));
    EXPECT_EQ(settingsFile().readGeometry(settings::WindowWidth),
              GetParam().expected);
}

// Only a plain decimal with an optional sign, point and exponent, with blanks around it, is taken.
// Any leftover character, a hex form, nan, inf, an out-of-range value or a comma falls back to
// 6000.
const GeometryCase geometryCases[] = {
    {"missing", std::nullopt, 6000.0},
    {"whole", "7200", 7200.0},
    {"negative", "-2000", -2000.0},
    {"plusSign", "+15", 15.0},
    {"fraction", "1234.5", 1234.5},
    {"leadingPoint", ".5", 0.5},
    {"trailingPoint", "5.", 5.0},
    {"exponent", "1.5E+2", 150.0},
    {"smallExponent", "25e-1", 2.5},
    {"blanksAround", "  900 ", 900.0},
    {"empty", "", 6000.0},
    {"letters", "abc", 6000.0},
    {"numberThenLetters", "12abc", 6000.0},
    {"innerBlank", "1 2", 6000.0},
    {"fullWidthDigits", "１２", 6000.0},
    {"signAlone", "-", 6000.0},
    {"pointAlone", ".", 6000.0},
    {"exponentWithoutDigits", "1e", 6000.0},
    {"hex", "0x10", 6000.0},
    {"notANumber", "nan", 6000.0},
    {"infinity", "inf", 6000.0},
    {"beyondRange", "1e999", 6000.0},
    {"thousandsSeparator", "6,000", 6000.0},
};

INSTANTIATE_TEST_SUITE_P(Settings, GeometryRead, testing::ValuesIn(geometryCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(SettingsFile, inWorkingDirectoryNamesTheFileThere)
{
    const settings::SettingsFile file = settings::SettingsFile::inWorkingDirectory();
    // The path stays relative, "./" plus the file name, and is not made absolute.
    EXPECT_EQ(file.filePath(), std::string("./") + texts::SettingsFileName);
}

} // namespace
