// The preferences file: its lines, what a broken one gives, and its reading from disk.
#include "settings/preferences.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using core::FormatChoice;

// One row of the parse table: the text handed to parsePreferences, the format choice it must
// yield, and the complaints it must give, in order.
struct TextRow {
    const char *name;
    std::string text;
    FormatChoice formats;
    std::vector<std::string> complaints;
};

// Suffix of each complaint about a broken file. The rows pair it with Classic even when an earlier
// line said "all", as in BadValueBreaksTheFile: a broken file gives the defaults, not the lines
// read before the break.
const std::string Defaults = "; the defaults are used";

// Line numbers start at 1 and the last "formats" line wins. Each unknown key costs one complaint
// while the other lines still apply. A bad value, a line without "=", an empty key or bytes that
// fail the UTF-8 check end in a single complaint. ZeroByteIsNoKeyValueLine passes length 16 so
// that the NUL and the line break after it stay in the text; built from the literal alone, the
// string would stop at the NUL.
const TextRow textRows[] = {
    {"Empty", "", FormatChoice::Classic, {}},
    {"All", "formats = all\n", FormatChoice::All, {}},
    {"Classic", "formats=classic", FormatChoice::Classic, {}},
    {"BlanksCommentsAndCrLf", "# mine\r\n\r\n\t formats\t=  all  # every format\r\n", FormatChoice::All, {}},
    {"TheLastLineCounts", "formats = all\nformats = classic\n", FormatChoice::Classic, {}},
    {"UnknownKeysAreSkippedOneLineEach", "zoom = 2\nformats = all\ntheme = dark\n", FormatChoice::All,
     {"line 1: unknown key \"zoom\", ignored", "line 3: unknown key \"theme\", ignored"}},
    {"KeysAreCaseExact", "Formats = all\n", FormatChoice::Classic, {"line 1: unknown key \"Formats\", ignored"}},
    {"UnknownKeyWithJapaneseName", "表示 = 全部\n", FormatChoice::Classic, {"line 1: unknown key \"表示\", ignored"}},
    {"BadValueBreaksTheFile", "formats = all\nformats = png\n", FormatChoice::Classic,
     {"line 2: formats is \"classic\" or \"all\", not \"png\"" + Defaults}},
    {"EmptyValueBreaksTheFile", "formats =\n", FormatChoice::Classic,
     {"line 1: formats is \"classic\" or \"all\", not \"\"" + Defaults}},
    {"LineWithoutEqualsBreaksTheFile", "formats = all\nall\n", FormatChoice::Classic,
     {"line 2: not \"key = value\"" + Defaults}},
    {"NoKeyBreaksTheFile", "zoom = 2\n = all\n", FormatChoice::Classic, {"line 2: no key before \"=\"" + Defaults}},
    {"NotUtf8BreaksTheFile", "formats = all\n# \x93\xfa\x96\x7b\n", FormatChoice::Classic,
     {"not UTF-8 text" + Defaults}},
    {"OverlongUtf8BreaksTheFile", "formats = all # \xc0\xaf\n", FormatChoice::Classic, {"not UTF-8 text" + Defaults}},
    {"TruncatedUtf8BreaksTheFile", "formats = all # \xe3\x81", FormatChoice::Classic, {"not UTF-8 text" + Defaults}},
    {"ZeroByteIsNoKeyValueLine", std::string("formats = all\n\0\n", 16), FormatChoice::Classic,
     {"line 2: not \"key = value\"" + Defaults}},
};

// Each row of textRows becomes its own test case of this fixture.
class ParsePreferences : public ::testing::TestWithParam<TextRow> {};

TEST_P(ParsePreferences, TakesWhatTheLinesSay)
{
    // This parses text in memory, so its complaints carry no file name; readPreferences adds one.
    const settings::PreferencesRead read = settings::parsePreferences(GetParam().text);
    EXPECT_EQ(read.preferences.formats, GetParam().formats);
    EXPECT_EQ(read.complaints, GetParam().complaints);
}

// Each row's name becomes the test's suffix, so names must be unique and made only of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Table, ParsePreferences, ::testing::ValuesIn(textRows),
                         [](const auto &info) { return std::string(info.param.name); });

void putFile(const std::string &path, const std::string &bytes)
{
    // Binary mode keeps CR, LF and NUL bytes as given. The temporary stream is flushed and closed
    // at the end of the statement, before the file is read.
    std::ofstream(path, std::ios::binary) << bytes;
}

// A missing file is not an error: defaults and no complaint.
TEST(ReadPreferences, AMissingFileGivesTheDefaultsWithoutAWord)
{
    testsupport::TempDir dir;
    ASSERT_TRUE(dir.isValid());
    const settings::PreferencesRead read = settings::readPreferences(dir.filePath("preferences"));
    EXPECT_EQ(read.preferences.formats, FormatChoice::Classic);
    EXPECT_TRUE(read.complaints.empty());
}

// readPreferences puts the path and ": " before each complaint parsePreferences would give.
TEST(ReadPreferences, ComplaintsNameTheFile)
{
    testsupport::TempDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath("preferences");
    putFile(path, "formats = all\nzoom = 2\n");
    const settings::PreferencesRead read = settings::readPreferences(path);
    EXPECT_EQ(read.preferences.formats, FormatChoice::All);
    EXPECT_EQ(read.complaints, std::vector<std::string>{path + ": line 2: unknown key \"zoom\", ignored"});
}

TEST(ReadPreferences, WhatCannotBeReadGivesTheDefaultsAndSaysWhy)
{
    testsupport::TempDir dir;
    ASSERT_TRUE(dir.isValid());
    // A folder in its place, and a file far larger than any preferences.
    const std::string folder = dir.filePath("folder");
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    const std::string large = dir.filePath("large");
    // 2 << 20 is 2,097,152 '#' bytes after a valid first line. That line must not take effect, so
    // the size is judged before any line is parsed.
    putFile(large, "formats = all\n" + std::string(2 << 20, '#'));
    for (const std::string &path : {folder, large}) {
        const settings::PreferencesRead read = settings::readPreferences(path);
        EXPECT_EQ(read.preferences.formats, FormatChoice::Classic) << path;
        ASSERT_EQ(read.complaints.size(), 1u) << path;
        // rfind(prefix, 0) == 0 means the complaint starts with the prefix. The reason inside the
        // parentheses differs between the two cases, so only the prefix is checked.
        EXPECT_EQ(read.complaints[0].rfind(path + ": cannot be read (", 0), 0u) << read.complaints[0];
    }
}

} // namespace
