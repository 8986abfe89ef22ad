// IniWrite: the exact file it creates, in-place updates that keep everything
// else, names the file cannot carry, failed writes, and the geometry text.
#include "settingsfixture.h"

#include "settings/geometrytext.h"
#include "core/texts.h"
#include "support/rownames.h"

#include <cmath>
#include <csignal>
#include <filesystem>
#include <limits>
#include <random>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using settings::IniValues;
using settingstest::settingsBytes;
using settingstest::SettingsFixture;
using settingstest::sjis;

// Values for a windowed exit. form3Loaded is set, so the four geometry keys are written too; a
// negative top and a fractional left exercise the number text.
IniValues windowedValues()
{
    IniValues v;
    v.visibleForm = core::FormId::Windowed;
    v.hyouziMode = core::DisplayMode::B;
    v.path = "/home/u/写真";
    v.selectedImage = "表紙.jpg";
    v.form3Loaded = true;
    v.width = 6000;
    v.height = 4500;
    v.top = -120;
    v.left = 1234.5;
    return v;
}

// The lines windowedValues produce, in file order; folder and image each end with a star.
const std::vector<std::string> windowedLines = {
    "ウィンドウスタイル=ウィンドウモード", "画像表示モード=モードＢ（拡大）",
    "最後に見たフォルダ=/home/u/写真*",   "最後に見た画像=表紙.jpg*",
    "ウィンドウの幅=6000",               "ウィンドウの高さ=4500",
    "ウィンドウの上端=-120",             "ウィンドウの左端=1234.5",
};

TEST_F(SettingsFixture, newFileHoldsFourKeysInOrder)
{
    IniValues v;
    v.visibleForm = core::FormId::FullScreen;
    v.hyouziMode = core::DisplayMode::C;
    v.path = "/pics";
    v.selectedImage = "a.jpg";
    v.form3Loaded = false;
    EXPECT_TRUE(settingsFile().write(v));

    // Exact bytes of a new file: the section line, then four keys in a fixed order with CRLF
    // endings, since form3Loaded is false.
    const std::string expected =
        "\x5B\x90\xDD\x92\xE8\x5D\r\n"  // [設定]
        + sjis("ウィンドウスタイル=フルスクリーンモード\r\n画像表示モード=モードＣ（最大化）\r\n"
               "最後に見たフォルダ=/pics*\r\n最後に見た画像=a.jpg*\r\n");
    EXPECT_EQ(fileBytes(), expected);
}

TEST_F(SettingsFixture, newFileHoldsEightKeysWhenWindowedViewWasLoaded)
{
    // With form3Loaded set, the four geometry keys follow the first four.
    EXPECT_TRUE(settingsFile().write(windowedValues()));
    EXPECT_EQ(fileBytes(), settingsBytes(windowedLines));
}

TEST_F(SettingsFixture, nothingSelectedWritesStarAlone)
{
    // An empty selection writes a star alone, which reads back as no image.
    IniValues v = windowedValues();
    v.selectedImage.clear();
    v.form3Loaded = false;
    ASSERT_TRUE(settingsFile().write(v));
    EXPECT_EQ(fileBytes(), settingsBytes({windowedLines[0], windowedLines[1], windowedLines[2],
                                          "最後に見た画像=*"}));
    EXPECT_EQ(settingsFile().readLastImage(), "");
}

struct ModeCase {
    const char *name;
    core::FormId visibleForm;
    core::DisplayMode hyouziMode;
    const char *style;
    const char *mode;
};

class IniWriteModes : public SettingsFixture, public testing::WithParamInterface<ModeCase> {};

// Each form and mode pair reads back as its text. readLastFolder's argument is only the fallback,
// so a stored folder wins.
TEST_P(IniWriteModes, readBackAsWritten)
{
    IniValues v = windowedValues();
    v.visibleForm = GetParam().visibleForm;
    v.hyouziMode = GetParam().hyouziMode;
    ASSERT_TRUE(settingsFile().write(v));
    EXPECT_EQ(settingsFile().readWindowStyle(), GetParam().style);
    EXPECT_EQ(settingsFile().readDisplayMode(), GetParam().mode);
    EXPECT_EQ(settingsFile().readLastFolder("/program"), v.path);
    EXPECT_EQ(settingsFile().readLastImage(), v.selectedImage);
    EXPECT_EQ(settingsFile().readGeometry(settings::WindowTop), -120.0);
    EXPECT_EQ(settingsFile().readGeometry(settings::WindowLeft), 1234.5);
}

const ModeCase modeCases[] = {
    {"fullScreenModeA", core::FormId::FullScreen, core::DisplayMode::A, texts::FullScreenMode, texts::ModeA},
    {"windowedModeB", core::FormId::Windowed, core::DisplayMode::B, texts::WindowMode, texts::ModeB},
    {"windowedModeC", core::FormId::Windowed, core::DisplayMode::C, texts::WindowMode, texts::ModeC},
    {"fullScreenModeC", core::FormId::FullScreen, core::DisplayMode::C, texts::FullScreenMode, texts::ModeC},
};

INSTANTIATE_TEST_SUITE_P(Settings, IniWriteModes, testing::ValuesIn(modeCases),
                         [](const testing::TestParamInfo<ModeCase> &info) { return info.param.name; });

TEST_F(SettingsFixture, secondWriteReplacesLinesInPlace)
{
    // Rewriting changes the eight lines where they stand, with no key appended twice; width and
    // the other keys take the new values.
    ASSERT_TRUE(settingsFile().write(windowedValues()));
    IniValues v = windowedValues();
    v.visibleForm = core::FormId::FullScreen;
    v.hyouziMode = core::DisplayMode::A;
    v.path = "/other";
    v.selectedImage = "z.gif";
    v.width = 7200;
    ASSERT_TRUE(settingsFile().write(v));
    EXPECT_EQ(fileBytes(), settingsBytes({"ウィンドウスタイル=フルスクリーンモード",
                                          "画像表示モード=モードＡ（標準）",
                                          "最後に見たフォルダ=/other*", "最後に見た画像=z.gif*",
                                          "ウィンドウの幅=7200", "ウィンドウの高さ=4500",
                                          "ウィンドウの上端=-120", "ウィンドウの左端=1234.5"}));
}

TEST_F(SettingsFixture, geometryKeysStayWhenWindowedViewWasNotLoaded)
{
    // Without form3Loaded the stored geometry lines stay as they were (width 9000, though v.width
    // is 1), and the other keys are appended after them.
    putFile(settingsBytes({"ウィンドウの幅=9000", "ウィンドウの左端=-15"}));
    IniValues v = windowedValues();
    v.form3Loaded = false;
    v.width = 1;
    ASSERT_TRUE(settingsFile().write(v));
    EXPECT_EQ(fileBytes(), settingsBytes({"ウィンドウの幅=9000", "ウィンドウの左端=-15",
                                          windowedLines[0], windowedLines[1], windowedLines[2],
                                          windowedLines[3]}));
}

// A window system that never tells the window's place: the file keeps the stored one,
// and the size is written as always.
TEST_F(SettingsFixture, unknownPlaceKeepsTheStoredOne)
{
    // top and left have no value, so their stored lines stay, and width and height are appended.
    putFile(settingsBytes({"ウィンドウの上端=1500", "ウィンドウの左端=3000"}));
    IniValues v = windowedValues();
    v.top = v.left = std::nullopt;
    ASSERT_TRUE(settingsFile().write(v));
    EXPECT_EQ(fileBytes(), settingsBytes({"ウィンドウの上端=1500", "ウィンドウの左端=3000", windowedLines[0],
                                          windowedLines[1], windowedLines[2], windowedLines[3],
                                          windowedLines[4], windowedLines[5]}));
}

TEST_F(SettingsFixture, foreignSectionsAndLinesSurviveByteForByte)
{
    // Lines outside the keys are kept byte for byte, including LF-only endings, invalid bytes and
    // zeros. A key inside the settings section is replaced where it stands and given CRLF; missing
    // keys are added after the section's last line; the same key in another section is not
    // touched.
    const std::string head = sjis("; 手で書いた行\r\n[その他]\r\nキー=値\r\n") + "raw\n\x80\xFF"
                             + std::string("\0\0", 2) + "\n\r\n";
    const std::string section = sjis("[設定]\r\n") + "no equals here\r\n"
                                + sjis("画像表示モード=モードＡ（標準）\n") + "\x83\x41\x83\r\n";
    const std::string tail = sjis("\r\n[後ろ]\r\n最後に見た画像=他人の値*\r\n");
    putFile(head + section + tail);

    ASSERT_TRUE(settingsFile().write(windowedValues()));
    const std::string expected = head + sjis("[設定]\r\n") + "no equals here\r\n"
                                 + sjis("画像表示モード=モードＢ（拡大）\r\n") + "\x83\x41\x83\r\n"
                                 + sjis("ウィンドウスタイル=ウィンドウモード\r\n"
                                        "最後に見たフォルダ=/home/u/写真*\r\n"
                                        "最後に見た画像=表紙.jpg*\r\n"
                                        "ウィンドウの幅=6000\r\nウィンドウの高さ=4500\r\n"
                                        "ウィンドウの上端=-120\r\nウィンドウの左端=1234.5\r\n")
                                 + tail;
    EXPECT_EQ(fileBytes(), expected);
}

TEST_F(SettingsFixture, garbageFileKeepsItsBytesAndTakesTheKeys)
{
    // A fixed seed gives 256 KiB of random bytes, followed by a 100 KiB run of '=', zeros and a
    // CRLF.
    std::mt19937 random(4500);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string garbage(256 * 1024, '\0');
    for (char &b : garbage)
        b = char(byte(random));
    garbage += std::string(100 * 1024, '=') + std::string(32, '\0') + "\r\n";
    putFile(garbage);

    ASSERT_TRUE(settingsFile().write(windowedValues()));
    // The second write must find the keys the first one appended and not add them again, so the
    // garbage stays whole in front of a single settings block.
    ASSERT_TRUE(settingsFile().write(windowedValues()));
    EXPECT_EQ(fileBytes(), garbage + settingsBytes(windowedLines));
    EXPECT_EQ(settingsFile().readLastFolder("/program"), "/home/u/写真");
}

// ---- Values the file cannot carry ----

// The folder and the image are one pair: written from the same moment or not at all.
struct PairCase {
    const char *name;
    std::string path;
    std::string image;
    const char *folderRead;
    const char *imageRead;
};

std::ostream &operator<<(std::ostream &os, const PairCase &c)
{
    return os << c.name;
}

class FolderImagePair : public SettingsFixture, public testing::WithParamInterface<PairCase> {};

TEST_P(FolderImagePair, isWrittenWholeOrKept)
{
    // The stored pair is /old and old.jpg; each row's write fails, but the keys outside the pair
    // still change.
    putFile(settingsBytes({"ウィンドウスタイル=フルスクリーンモード", "最後に見たフォルダ=/old*",
                           "最後に見た画像=old.jpg*"}));
    IniValues v = windowedValues();
    v.path = GetParam().path;
    v.selectedImage = GetParam().image;
    EXPECT_FALSE(settingsFile().write(v));
    EXPECT_EQ(settingsFile().readLastFolder("/program"), GetParam().folderRead);
    EXPECT_EQ(settingsFile().readLastImage(), GetParam().imageRead);
    // The other keys are written all the same.
    EXPECT_EQ(settingsFile().readWindowStyle(), texts::WindowMode);
    EXPECT_EQ(settingsFile().readDisplayMode(), texts::ModeB);
}

// A read holds at most 255 bytes including the star: '/' plus 254 f makes 256 and is refused, and
// so does 255 i with its star.
const PairCase pairCases[] = {
    // A folder the file cannot carry keeps the stored pair: the new image would be
    // looked for in the old folder.
    {"folderOutsideCodePage", "/home/u/😀", "表紙.jpg", "/old", "old.jpg"},
    {"folderOfBytesThatAreNotText", "/home/caf\xE9", "表紙.jpg", "/old", "old.jpg"},
    {"folderHoldingStar", "/home/a*b", "表紙.jpg", "/old", "old.jpg"},
    {"folderLongerThanARead", "/" + std::string(254, 'f'), "表紙.jpg", "/old", "old.jpg"},
    // An image the file cannot carry goes with its folder as no selection: the
    // next start opens that folder at its first picture.
    {"imageOutsideCodePage", "/home/u/写真", "𠮷.jpg", "/home/u/写真", ""},
    {"imageHoldingStar", "/home/u/写真", "a*b.jpg", "/home/u/写真", ""},
    {"imageWithBlankInFront", "/home/u/写真", " a.jpg", "/home/u/写真", ""},
    {"imageLongerThanARead", "/home/u/写真", std::string(255, 'i'), "/home/u/写真", ""},
    {"neitherCarried", "/home/u/😀", "😀.jpg", "/old", "old.jpg"},
};

INSTANTIATE_TEST_SUITE_P(Settings, FolderImagePair, testing::ValuesIn(pairCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The longest names a read returns whole are written and read back, unlike the pair rows one byte
// longer, which are refused.
TEST_F(SettingsFixture, longestNamesThatReadBackAreWritten)
{
    IniValues v = windowedValues();
    v.path = "/" + std::string(253, 'f');   // 255 bytes with the "*"
    v.selectedImage = std::string(252, 'i') + "画";   // 255 bytes with the "*"
    ASSERT_TRUE(settingsFile().write(v));
    EXPECT_EQ(settingsFile().readLastFolder("/program"), v.path);
    EXPECT_EQ(settingsFile().readLastImage(), v.selectedImage);
}

// With no stored pair the reads fall back: the folder to the given default, the image to the text
// readLastImage gives for a missing key.
TEST_F(SettingsFixture, uncarriedNamesWithoutStoredValueFallBackOnReading)
{
    IniValues v = windowedValues();
    v.path = "/home/u/𠮷";
    v.selectedImage = "¥100.jpg";
    EXPECT_FALSE(settingsFile().write(v));
    EXPECT_EQ(settingsFile().readLastFolder("/program"), "/program");
    EXPECT_EQ(settingsFile().readLastImage(), "/////////");
}

TEST_F(SettingsFixture, namesHoldingStarOrLineBreakAreNotWritten)
{
    // The folder holds a star and the image a line break; the pair is refused and the stored one
    // stays.
    putFile(settingsBytes({"最後に見たフォルダ=/old*", "最後に見た画像=old.jpg*"}));
    IniValues v = windowedValues();
    v.path = "/home/a*b";
    v.selectedImage = "two\nlines.jpg";
    EXPECT_FALSE(settingsFile().write(v));
    EXPECT_EQ(settingsFile().readLastFolder("/program"), "/old");
    EXPECT_EQ(settingsFile().readLastImage(), "old.jpg");
}

TEST_F(SettingsFixture, geometryWithoutDecimalFormIsNotWritten)
{
    // NaN and infinity have no decimal text. The stored width stays, the height reads 4500 though
    // nothing was written for it, and top is written as usual.
    putFile(settingsBytes({"ウィンドウの幅=8000"}));
    IniValues v = windowedValues();
    v.width = std::numeric_limits<double>::quiet_NaN();
    v.height = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(settingsFile().write(v));
    EXPECT_EQ(settingsFile().readGeometry(settings::WindowWidth), 8000.0);
    EXPECT_EQ(settingsFile().readGeometry(settings::WindowHeight), 4500.0);
    EXPECT_EQ(settingsFile().readGeometry(settings::WindowTop), -120.0);
}

TEST_F(SettingsFixture, geometryLongerThanAReadIsNotWritten)
{
    // The width text would be longer than a read, so width keeps its stored value, height is
    // written, and the write reports failure.
    putFile(settingsBytes({"ウィンドウの幅=8000"}));
    IniValues v = windowedValues();
    v.width = 1e300;   // three hundred digits without an exponent
    EXPECT_FALSE(settingsFile().write(v));
    EXPECT_EQ(settingsFile().readGeometry(settings::WindowWidth), 8000.0);
    EXPECT_EQ(settingsFile().readGeometry(settings::WindowHeight), 4500.0);
}

// What the user looked at is theirs alone: a new file is made for its owner only,
// whatever the umask would let through, and a file that exists keeps its mode.
TEST_F(SettingsFixture, newFileIsTheUsersAloneAndAnOldOneKeepsItsMode)
{
    // With the umask cleared, any permissive default would show, yet the new file must be 0600.
    // The mask is restored before any assertion can end the test.
    const mode_t savedMask = ::umask(0);
    const bool written = settingsFile().write(windowedValues());
    ::umask(savedMask);
    ASSERT_TRUE(written);
    struct stat st {};
    ASSERT_EQ(::stat(path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);

    // An existing file made 0644 keeps that mode across a write.
    ASSERT_EQ(::chmod(path().c_str(), 0644), 0);
    ASSERT_TRUE(settingsFile().write(windowedValues()));
    ASSERT_EQ(::stat(path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
}

// ---- Failed writes ----

// What the write said on stderr, one entry per line.
std::vector<std::string> linesOf(const std::string &text)
{
    // Splits captured stderr into lines so that tests can count messages.
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST_F(SettingsFixture, writeIntoMissingFolderSaysSoOnce)
{
    // The folder does not exist, and the write must not create it.
    const std::string nowherePath = folder() + "/gone/" + texts::SettingsFileName;
    const settings::SettingsFile nowhere(nowherePath);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(nowhere.write(windowedValues()));
    const std::vector<std::string> said = linesOf(testing::internal::GetCapturedStderr());
    ASSERT_EQ(said.size(), 1u);
    // The single message names the full path.
    EXPECT_NE(said[0].find(nowherePath), std::string::npos) << said[0];
    EXPECT_FALSE(std::filesystem::exists(folder() + "/gone"));
    // Reads from the missing file give the defaults.
    EXPECT_EQ(nowhere.readWindowStyle(), texts::WindowMode);
}

// All keys of one exit land in one write: a disk that fills up part way through
// the exit leaves the earlier settings whole, not some keys new and some old.
TEST_F(SettingsFixture, diskFullDuringTheExitLeavesEveryKeyAsItWas)
{
    // A 4096-byte foreign line makes the old file large enough that the limit set below falls
    // inside the new write.
    const std::string before = sjis("[他]\r\n") + std::string(4096, 'x') + "\r\n"
                               + settingsBytes({"ウィンドウスタイル=フルスクリーンモード"});
    putFile(before);

    rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the
    // process; the old handler is kept so it can be restored.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = before.size() + 64;   // room for the first key or two, not for all
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    testing::internal::CaptureStderr();
    const bool written = settingsFile().write(windowedValues());
    const std::vector<std::string> said = linesOf(testing::internal::GetCapturedStderr());
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    // The file keeps all its old bytes, one message is printed, and only the settings file remains
    // in the folder, so no partial copy is left beside it.
    EXPECT_EQ(fileBytes(), before);
    EXPECT_EQ(said.size(), 1u);
    std::vector<std::string> entries;
    for (const auto &entry : std::filesystem::directory_iterator(folder()))
        entries.push_back(entry.path().filename().string());
    EXPECT_EQ(entries, std::vector<std::string>{"ぴとりかの設定.ini"});
}

// Another user's settings file is read but never written, however often the program
// writes (a view switch, then the exit); saying so once is enough.
TEST_F(SettingsFixture, fileOfAnotherUserIsLeftAloneAndSaidOnce)
{
    // Changing a file's owner needs root; other runs skip.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can give the file to another user";
    }
    constexpr uid_t Nobody = 65534;
    const std::string before = settingsBytes({"画像表示モード=モードＣ（最大化）"});
    putFile(before);
    ASSERT_EQ(::chown(path().c_str(), Nobody, Nobody), 0);
    // Mode 0666 lets anyone write, so the refusal comes from the owner, not from the mode.
    ASSERT_EQ(::chmod(path().c_str(), 0666), 0);
    const settings::SettingsFile file = settingsFile();
    EXPECT_EQ(file.readDisplayMode(), texts::ModeC);

    testing::internal::CaptureStderr();
    EXPECT_FALSE(file.write(windowedValues()));
    // Two writes produce only one message.
    EXPECT_FALSE(file.write(windowedValues()));
    const std::vector<std::string> said = linesOf(testing::internal::GetCapturedStderr());
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("another user"), std::string::npos) << said[0];
    EXPECT_EQ(fileBytes(), before);
    EXPECT_EQ(file.readDisplayMode(), texts::ModeC);
}

TEST_F(SettingsFixture, folderStandingAsSettingsFileFailsAndReadsDefaults)
{
    // A directory stands at the settings path: the write fails, the directory stays, and reads
    // give the defaults.
    std::filesystem::create_directory(path());
    EXPECT_FALSE(settingsFile().write(windowedValues()));
    EXPECT_TRUE(std::filesystem::is_directory(path()));
    EXPECT_EQ(settingsFile().readDisplayMode(), texts::ModeB);
}

// ---- Geometry text ----

struct GeometryTextCase {
    double twips;
    const char *text;
};

std::ostream &operator<<(std::ostream &os, const GeometryTextCase &c)
{
    return os << c.text;
}

class GeometryText : public testing::TestWithParam<GeometryTextCase> {};

TEST_P(GeometryText, formatsWithSevenSignificantDigits)
{
    // geometryText gives seven significant digits as plain decimal, without an exponent.
    EXPECT_EQ(settings::geometryText(GetParam().twips), GetParam().text);
    // The text reads back as the same number to seven digits.
    const std::optional<double> back = settings::parseGeometry(GetParam().text);
    ASSERT_TRUE(back.has_value());
    // The tolerance is relative, so 0 must read back exactly.
    EXPECT_NEAR(*back, GetParam().twips, std::abs(GetParam().twips) * 1e-6);
}

// Rounding to seven significant digits: 12345678 becomes 12345680, 99999995 carries into 100000000
// and 123.456789 becomes 123.4568. -0 prints as 0, 1e-7 as 0.0000001, and float 0.1 loses its
// noise to print as 0.1.
const GeometryTextCase geometryTextCases[] = {
    {6000, "6000"},
    {4500, "4500"},
    {0, "0"},
    {-0.0, "0"},
    {-2000, "-2000"},
    {1234.5, "1234.5"},
    {-833.5, "-833.5"},
    {15, "15"},
    {0.5, "0.5"},
    {0.001, "0.001"},
    {double(0.1f), "0.1"},
    {double(1234.567f), "1234.567"},
    {123.456789, "123.4568"},
    {1234567, "1234567"},
    {12345678, "12345680"},
    {-12345678, "-12345680"},
    {1e7, "10000000"},
    {99999995, "100000000"},
    {0.00012345678, "0.0001234568"},
    {2.5, "2.5"},
    {1e-7, "0.0000001"},
};

INSTANTIATE_TEST_SUITE_P(Settings, GeometryText, testing::ValuesIn(geometryTextCases),
                         rownames::printed);

TEST(GeometryText, noTextForInfinityOrNaN)
{
    // Infinities and NaN give no text, and the NaN test above shows write then reports failure.
    EXPECT_EQ(settings::geometryText(std::numeric_limits<double>::infinity()), std::nullopt);
    EXPECT_EQ(settings::geometryText(-std::numeric_limits<double>::infinity()), std::nullopt);
    EXPECT_EQ(settings::geometryText(std::numeric_limits<double>::quiet_NaN()), std::nullopt);
}

} // namespace
