// The command line: what each form of it asks for, and the path it names.
#include "app/commandline.h"
#include "support/tempdir.h"
#include "system/systemfilesystem.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace {

using Action = app::CommandLine::Action;

struct LineRow {
    const char *name;
    std::vector<std::string> args;
    Action action;
    bool desktop;
    const char *path;        // nullptr: no path
    const char *badOption;
};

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
};

class ParseCommandLine : public ::testing::TestWithParam<LineRow> {};

TEST_P(ParseCommandLine, ReadsTheArguments)
{
    const LineRow &r = GetParam();
    const app::CommandLine line = app::parseCommandLine(r.args, "/home/u");
    EXPECT_EQ(line.action, r.action);
    EXPECT_EQ(line.desktop, r.desktop);
    ASSERT_EQ(line.path.has_value(), r.path != nullptr);
    if (r.path) {
        EXPECT_EQ(*line.path, r.path);
    }
    EXPECT_EQ(line.badOption, r.badOption);
}

INSTANTIATE_TEST_SUITE_P(Table, ParseCommandLine, ::testing::ValuesIn(lineRows),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(CommandLineTexts, HelpBeginsWithTheUsageLineAndNamesEveryOption)
{
    const std::string help = app::helpText();
    EXPECT_EQ(help.rfind(app::usageLine() + "\n", 0), 0u);
    EXPECT_EQ(app::usageLine(), "usage: pitorika [--desktop] [PATH]");
    for (const char *option : {"--desktop", "--help", "--version", "PATH"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
    for (const char *zoomKey : {"+ and -", "Ctrl and the wheel", "1, 2 and 3", "0 the fit", "middle button", "L locks",
                                "R and Shift+R"})
        EXPECT_NE(help.find(zoomKey), std::string::npos) << zoomKey;
    EXPECT_TRUE(std::regex_match(app::versionText(), std::regex(R"(pitorika \d+\.\d+\.\d+)")))
        << app::versionText();
}

TEST(CommandLineTexts, TheMessageSaysWhyAPathWasNotOpened)
{
    testsupport::TempDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string notes = dir.filePath("notes.txt");
    const std::string photo = dir.filePath("photo.jpg");
    ASSERT_TRUE(testsupport::touch(notes));
    ASSERT_TRUE(testsupport::touch(photo));
    const std::string missing = dir.filePath("gone.jpg");
    const os::SystemFileSystem files;

    EXPECT_EQ(app::notOpenedMessage(files, missing), "pitorika: " + missing + ": no such file or folder");
    EXPECT_EQ(app::notOpenedMessage(files, notes),
              "pitorika: " + notes + ": not a folder or a picture (jpg, bmp, ico, gif)");
    EXPECT_EQ(app::notOpenedMessage(files, photo), "pitorika: " + photo + ": cannot be opened");
    EXPECT_EQ(app::notOpenedMessage(files, dir.path()), "pitorika: " + dir.path() + ": cannot be opened");
}

} // namespace
