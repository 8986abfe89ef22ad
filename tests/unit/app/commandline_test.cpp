// The command line: what each form of it asks for, and the path it names.
#include "app/commandline.h"
#include "support/tempdir.h"
#include "system/systemfilesystem.h"

#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace {

using Action = app::CommandLine::Action;
using core::FormatChoice;
// Short names keep the table rows below on one line.
constexpr FormatChoice Classic = FormatChoice::Classic;
constexpr FormatChoice All = FormatChoice::All;

// One case: the arguments, then what the parse should yield for each field of the result.
struct LineRow {
    const char *name;
    std::vector<std::string> args;
    Action action;
    bool desktop;
    const char *path;        // nullptr: no path
    // "" when every option is known.
    const char *badOption;
    // nullopt when no --formats option takes effect.
    std::optional<FormatChoice> formats = std::nullopt;
};

// Relative paths resolve against "/home/u": "../x//./pics/" climbs to /home, drops the doubled
// slash and the dot and the trailing slash, and gives "/home/x/pics". The first error stops the
// parse before a later --help, a --help stops it before a later error, and the last --formats
// wins.
const LineRow lineRows[] = {
    {"Nothing", {}, Action::Run, false, nullptr, ""},
    {"AbsolutePicture", {"/pics/a.jpg"}, Action::Run, false, "/pics/a.jpg", ""},
    {"RelativeFromTheWorkingFolder", {"pics/a.jpg"}, Action::Run, false, "/home/u/pics/a.jpg", ""},
    {"DotsAndSlashesCleaned", {"../x//./pics/"}, Action::Run, false, "/home/x/pics", ""},
    {"Dot", {"."}, Action::Run, false, "/home/u", ""},
    {"TheFirstPathCounts", {"a.jpg", "b.jpg"}, Action::Run, false, "/home/u/a.jpg", ""},
    {"DesktopWithAPath", {"--desktop", "/pics"}, Action::Run, true, "/pics", ""},
    {"DesktopAfterThePath", {"/pics", "--desktop"}, Action::Run, true, "/pics", ""},
    // An empty argument names nothing; it must not stand for the working folder.
    {"EmptyArgument", {""}, Action::Run, false, "", ""},
    {"DoubleDashMakesTheRestPaths", {"--", "--help"}, Action::Run, false, "/home/u/--help", ""},
    {"Help", {"--help"}, Action::Help, false, nullptr, ""},
    {"Version", {"--version"}, Action::Version, false, nullptr, ""},
    {"HelpActsWhereItStands", {"--help", "--bogus"}, Action::Help, false, nullptr, ""},
    {"UnknownLongOption", {"--bogus"}, Action::Error, false, nullptr, "--bogus"},
    {"UnknownShortOption", {"a.jpg", "-v"}, Action::Error, false, "/home/u/a.jpg", "-v"},
    {"LoneDash", {"-"}, Action::Error, false, nullptr, "-"},
    {"QtOptionIsNotOurs", {"-platform", "offscreen"}, Action::Error, false, nullptr, "-platform"},
    {"ErrorBeforeHelp", {"--bogus", "--help"}, Action::Error, false, nullptr, "--bogus"},
    {"FormatsAll", {"--formats=all", "a.png"}, Action::Run, false, "/home/u/a.png", "", All},
    {"FormatsClassic", {"--desktop", "--formats=classic"}, Action::Run, true, nullptr, "", Classic},
    {"TheLastFormatsCounts", {"--formats=all", "--formats=classic"}, Action::Run, false, nullptr, "", Classic},
    {"FormatsOtherValue", {"--formats=png"}, Action::Error, false, nullptr, "--formats=png"},
    {"FormatsIsCaseExact", {"--formats=ALL"}, Action::Error, false, nullptr, "--formats=ALL"},
    {"FormatsWithoutValue", {"--formats"}, Action::Error, false, nullptr, "--formats"},
    {"FormatsAfterDoubleDashIsAPath", {"--", "--formats=all"}, Action::Run, false, "/home/u/--formats=all", ""},
};

class ParseCommandLine : public ::testing::TestWithParam<LineRow> {};

TEST_P(ParseCommandLine, ReadsTheArguments)
{
    const LineRow &r = GetParam();
    // The paths in the table need not exist, since parsing does not touch the disk.
    const app::CommandLine line = app::parseCommandLine(r.args, "/home/u");
    EXPECT_EQ(line.action, r.action);
    EXPECT_EQ(line.desktop, r.desktop);
    // ASSERT stops the test before *line.path could be read when it is absent.
    ASSERT_EQ(line.path.has_value(), r.path != nullptr);
    if (r.path) {
        EXPECT_EQ(*line.path, r.path);
    }
    EXPECT_EQ(line.badOption, r.badOption);
    EXPECT_EQ(line.formats, r.formats);
}

// Rows are named by their name field, which must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(Table, ParseCommandLine, ::testing::ValuesIn(lineRows),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(CommandLineTexts, HelpBeginsWithTheUsageLineAndNamesEveryOption)
{
    const std::string help = app::helpText();
    // rfind from position 0 finds a match only at the start, so this checks that the help opens
    // with the usage line and a newline.
    EXPECT_EQ(help.rfind(app::usageLine() + "\n", 0), 0u);
    EXPECT_EQ(app::usageLine(), "usage: pitorika [--desktop] [--formats=classic|all] [PATH]");
    for (const char *option : {"--desktop", "--formats=classic|all", "--help", "--version", "PATH"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
    // The help also describes the zoom and view keys.
    for (const char *zoomKey : {"+ and -", "Ctrl and the wheel", "1, 2 and 3", "0 the fit", "middle button", "L locks",
                                "R and Shift+R"})
        EXPECT_NE(help.find(zoomKey), std::string::npos) << zoomKey;
    // The whole version text must be the name and three dot-separated numbers.
    EXPECT_TRUE(std::regex_match(app::versionText(), std::regex(R"(pitorika \d+\.\d+\.\d+)")))
        << app::versionText();
}

TEST(CommandLineTexts, TheMessageSaysWhyAPathWasNotOpened)
{
    testsupport::TempDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string notes = dir.filePath("notes.txt");
    const std::string photo = dir.filePath("photo.jpg");
    // touch makes empty files, so photo.jpg exists but holds no picture.
    ASSERT_TRUE(testsupport::touch(notes));
    ASSERT_TRUE(testsupport::touch(photo));
    const std::string missing = dir.filePath("gone.jpg");
    const os::SystemFileSystem files;

    // A missing path says so; an existing text file is no picture, and under Classic the message
    // lists the four accepted extensions.
    EXPECT_EQ(app::notOpenedMessage(files, missing, Classic), "pitorika: " + missing + ": no such file or folder");
    EXPECT_EQ(app::notOpenedMessage(files, notes, Classic),
              "pitorika: " + notes + ": not a folder or a picture (jpg, bmp, ico, gif)");
    // An existing picture or folder that still failed says only that it cannot be opened.
    EXPECT_EQ(app::notOpenedMessage(files, photo, Classic), "pitorika: " + photo + ": cannot be opened");
    EXPECT_EQ(app::notOpenedMessage(files, dir.path(), Classic), "pitorika: " + dir.path() + ": cannot be opened");
    // With every format chosen a PNG is a picture that could not be opened.
    const std::string png = dir.filePath("shot.png");
    ASSERT_TRUE(testsupport::touch(png));
    // The same PNG is rejected by extension under Classic but counts as a picture under All.
    EXPECT_EQ(app::notOpenedMessage(files, png, Classic),
              "pitorika: " + png + ": not a folder or a picture (jpg, bmp, ico, gif)");
    EXPECT_EQ(app::notOpenedMessage(files, png, All), "pitorika: " + png + ": cannot be opened");
    // Under All the message carries no list of extensions.
    EXPECT_EQ(app::notOpenedMessage(files, notes, All), "pitorika: " + notes + ": not a folder or a picture");
}

} // namespace
