// The load routines of both views: which folder they open, what the first scan
// lists and selects, and how they read the display mode.

#include "viewharness.h"

#include <QDir>

#include <algorithm>
#include <array>
#include <tuple>

using engine::ViewKind;
using viewtest::ViewRig;

namespace {

// One load scenario: the folder and image stored in the settings before the load, then the drive,
// folder, list and selection the view must end on. The remembered folder goes through rig.at, so
// every row stays inside the sandbox.
struct FolderRow {
    const char *name;
    const char *remembered;        // folder relative to the sandbox
    // remember() only writes the image key for a non-empty name. An empty string therefore tests a
    // load with no remembered image, and the first entry is selected.
    const char *rememberedImage;   // "" leaves the key out
    const char *drive;             // where the three controls and path end
    const char *folder;
    // This is the order the image list must show. Files that are not pictures, such as notes.txt
    // in A/photos, do not appear.
    std::vector<std::string> list;
    const char *selected;
};

// The last three rows fall back to A/program, whose only picture is p1.jpg. "ImageInOtherCase"
// expects a.jpg because B.JPG is not matched to b.jpg, so the selection falls to the first entry.
// "ImageNotInFolder" does the same with zz.jpg.
const FolderRow folderRows[] = {
    {"SameDrive", "A/photos", "c.jpg", "A", "A/photos", {"a.jpg", "b.jpg", "c.jpg"}, "c.jpg"},
    {"OtherDrive", "B/pics", "r.jpg", "B", "B/pics", {"q.jpg", "r.jpg"}, "r.jpg"},
    {"OtherDriveRoot", "B", "", "B", "B", {"x.gif", "y.jpg"}, "x.gif"},
    {"ImageNotInFolder", "A/photos", "zz.jpg", "A", "A/photos", {"a.jpg", "b.jpg", "c.jpg"}, "a.jpg"},
    {"ImageInOtherCase", "A/photos", "B.JPG", "A", "A/photos", {"a.jpg", "b.jpg", "c.jpg"}, "a.jpg"},
    {"FolderGone", "A/vanished", "c.jpg", "A", "A/program", {"p1.jpg"}, "p1.jpg"},
    {"DriveWithoutMedium", "gone/photos", "", "A", "A/program", {"p1.jpg"}, "p1.jpg"},
    {"FolderOnNoDrive", "../elsewhere", "", "A", "A/program", {"p1.jpg"}, "p1.jpg"},
};

// The rig is declared before the row reference, so it is built from the view kind first. The row
// refers to the parameter googletest holds for the whole test.
class LoadFolder : public ::testing::TestWithParam<std::tuple<ViewKind, FolderRow>> {
protected:
    ViewRig rig{std::get<0>(GetParam())};
    const FolderRow &row = std::get<1>(GetParam());
};

TEST_P(LoadFolder, EndsWithControlsAndPathOnOneFolderAndTheRememberedImageSelected)
{
    // The folders must exist and the settings be written before the load, because the load reads
    // both only once.
    rig.makeFolders();
    // remember() stores the folder, and any image, with a trailing asterisk appended.
    rig.remember(rig.at(row.remembered), row.rememberedImage);
    rig.load();

    const std::string folder = rig.at(row.folder);
    // The drive selector reports a token rather than a root path, so the expected root is
    // converted with ViewRig::token.
    EXPECT_EQ(rig.c().Drive1->drive(), ViewRig::token(rig.at(row.drive)));
    EXPECT_EQ(rig.c().Dir1->path(), folder);
    EXPECT_EQ(rig.c().File1->path(), folder);
    // The drive, the folder list, the file control and shared.path must all agree, or later
    // navigation would start from a mixed state.
    EXPECT_EQ(rig.shared.path, folder);
    // The first scan started from an empty list: nothing listed twice.
    EXPECT_EQ(rig.listed(), row.list);
    EXPECT_EQ(rig.selected(), row.selected);
    EXPECT_TRUE(rig.showing(row.selected));
    // Every row ends on a folder with pictures, so the empty-list flag is off and the notice label
    // is hidden.
    EXPECT_EQ(rig.state().ListZero, false);
    EXPECT_FALSE(rig.c().Label1->visible());
    EXPECT_EQ(rig.state().OutFlag, false);

    // Each picture of the selection and its neighbours was decoded once, and nothing else.
    std::vector<std::string> drawn;
    // Folder parts are stripped and the names sorted. Any neighbouring duplicate then means a file
    // was decoded twice, and any name outside row.list means a file from another folder was
    // decoded.
    for (const std::string &file : rig.draws.files)
        drawn.push_back(viewtest::baseName(file));
    std::sort(drawn.begin(), drawn.end());
    EXPECT_TRUE(std::adjacent_find(drawn.begin(), drawn.end()) == drawn.end())
        << ::testing::PrintToString(drawn);
    for (const std::string &name : drawn)
        EXPECT_NE(std::find(row.list.begin(), row.list.end(), name), row.list.end()) << name;

    // For example, SameDrive in the windowed view expects ExeName, a space, the full A/photos
    // path, then " -c.jpg-".
    if (rig.windowed()) {
        EXPECT_EQ(rig.view->window().caption(),
                  std::string(texts::ExeName) + " " + folder + " -" + row.selected + "-");
    }
}

// Combining 2 view kinds with 8 rows gives 16 tests, named like Windowed_SameDrive.
INSTANTIATE_TEST_SUITE_P(Table, LoadFolder,
                         ::testing::Combine(::testing::Values(ViewKind::Windowed, ViewKind::FullScreen),
                                            ::testing::ValuesIn(folderRows)),
                         [](const auto &info) {
                             return std::string(viewtest::kindName(std::get<0>(info.param))) + "_"
                                    + std::get<1>(info.param).name;
                         });

class LoadRoutine : public ::testing::TestWithParam<ViewKind> {
protected:
    ViewRig rig{GetParam()};
};

// Both the remembered folder and the program-folder fallback are missing here. The view still
// opens, keeps the program folder as path, and shows the empty state.
TEST_P(LoadRoutine, ProgramFolderThatCannotBeOpenedEitherGivesTheEmptyState)
{
    rig.remember(rig.at("A/vanished"));
    // If the removal failed, the fallback would succeed and the test would check an ordinary load
    // instead.
    ASSERT_TRUE(QDir(QString::fromStdString(rig.box.programFolder())).removeRecursively());
    rig.load();

    EXPECT_EQ(rig.shared.path, rig.box.programFolder());
    EXPECT_TRUE(rig.listed().empty());
    EXPECT_EQ(rig.state().ListZero, true);
    EXPECT_TRUE(rig.c().Label1->visible());
    EXPECT_FALSE(rig.state().NowPic->visible());
    EXPECT_TRUE(rig.view->window().visible());
    if (rig.windowed()) {
        EXPECT_EQ(rig.view->window().caption(),
                  std::string(texts::ExeName) + " " + rig.box.programFolder());
    }
}

TEST_P(LoadRoutine, FolderWithoutPicturesShowsTheNotice)
{
    // Only readme.txt, a.jpeg and b.png are present, and the expectations below require none of
    // them to be listed.
    rig.box.folderWith("A/texts", {"readme.txt", "a.jpeg", "b.png"});
    rig.remember(rig.at("A/texts"));
    rig.load();
    EXPECT_EQ(rig.shared.path, rig.at("A/texts"));
    EXPECT_TRUE(rig.listed().empty());
    EXPECT_EQ(rig.state().ListZero, true);
    EXPECT_TRUE(rig.c().Label1->visible());
    EXPECT_FALSE(rig.state().NowPic->visible());
    EXPECT_TRUE(rig.draws.files.empty());
}

// The second Form_Load, with a different remembered folder, must not rescan, move path or decode
// anything.
TEST_P(LoadRoutine, ASecondLoadChangesNothing)
{
    rig.makeFolders();
    rig.remember(rig.photos(), "b.jpg");
    rig.load();
    rig.remember(rig.pics());
    // Clearing here means only requests made by the second load are counted.
    rig.draws.files.clear();
    rig.view->Form_Load();
    EXPECT_EQ(rig.shared.path, rig.photos());
    EXPECT_EQ(rig.listed().size(), 3u);
    EXPECT_TRUE(rig.draws.files.empty());
}

TEST_P(LoadRoutine, RememberedFolderWithATrailingSeparatorShowsItsPictures)
{
    rig.makeFolders();
    rig.remember(rig.pics() + "/", "r.jpg");
    rig.load();
    EXPECT_EQ(rig.c().Dir1->path(), rig.pics());
    EXPECT_EQ(rig.listed(), (std::vector<std::string>{"q.jpg", "r.jpg"}));
    EXPECT_TRUE(rig.showing("r.jpg"));
    ASSERT_FALSE(rig.draws.files.empty());
    for (const std::string &file : rig.draws.files)
        EXPECT_EQ(file.rfind(rig.pics() + "/", 0), 0u) << file;
}

INSTANTIATE_TEST_SUITE_P(BothViews, LoadRoutine,
                         ::testing::Values(ViewKind::Windowed, ViewKind::FullScreen),
                         [](const auto &info) { return std::string(viewtest::kindName(info.param)); });

// Describes the stored display-mode text, then the mode and the three menu marks before and after
// the load. DisplayMode is built from the int values.
struct ModeRow {
    const char *name;
    ViewKind kind;
    const char *stored;   // nullptr: the key is missing
    int modeBefore;
    std::array<bool, 3> checksBefore;
    int modeAfter;
    std::array<bool, 3> checksAfter;
};

// The windowed view clears the marks before marking; the full-screen view only marks.
const ModeRow modeRows[] = {
    {"WindowedMissingKeyIsModeB", ViewKind::Windowed, nullptr, 0, {true, false, false}, 1, {false, true, false}},
    {"WindowedModeA", ViewKind::Windowed, texts::ModeA, 1, {false, true, false}, 0, {true, false, false}},
    {"WindowedModeC", ViewKind::Windowed, texts::ModeC, 1, {false, true, false}, 2, {false, false, true}},
    {"WindowedUnknownClearsAllMarks", ViewKind::Windowed, "モードＤ", 2, {false, false, true}, 2, {false, false, false}},
    {"WindowedHalfWidthTextIsUnknown", ViewKind::Windowed, "モードA（標準）", 1, {false, true, false}, 1, {false, false, false}},
    {"FullScreenMissingKeyIsModeB", ViewKind::FullScreen, nullptr, 0, {false, false, false}, 1, {false, true, false}},
    {"FullScreenKeepsAnEarlierMark", ViewKind::FullScreen, texts::ModeC, 1, {false, true, false}, 2, {false, true, true}},
    {"FullScreenUnknownChangesNothing", ViewKind::FullScreen, "モードＤ", 0, {true, false, false}, 0, {true, false, false}},
};

// This fixture has no members, because each row chooses its own view kind.
class LoadMode : public ::testing::TestWithParam<ModeRow> {};

TEST_P(LoadMode, ReadsTheStoredDisplayMode)
{
    const ModeRow &r = GetParam();
    ViewRig rig(r.kind);
    // A null stored value leaves the key unset; both views then end in mode 1.
    if (r.stored)
        rig.box.store(texts::KeyDisplayMode, r.stored);
    // The mode and marks are preset so the test can see what the load overwrote. In
    // FullScreenKeepsAnEarlierMark, the marks {false, true, false} with stored mode C become
    // {false, true, true}.
    rig.shared.HyouziMode = core::DisplayMode(r.modeBefore);
    for (int i = 0; i < 3; ++i)
        rig.host.checks[i] = r.checksBefore[i];
    rig.load();
    EXPECT_EQ(rig.shared.HyouziMode, core::DisplayMode(r.modeAfter));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(rig.host.checks[i], r.checksAfter[i]) << "mode " << i;
}

// Each test is named after its row.
INSTANTIATE_TEST_SUITE_P(Table, LoadMode, ::testing::ValuesIn(modeRows),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
