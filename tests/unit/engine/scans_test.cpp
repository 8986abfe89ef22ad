/*
 * Drives the engine's folder scans through an EngineRig of fakes. It checks the list, selection,
 * picture slots, notice label and window caption that result. The ReScan tests cover filtering,
 * the empty state and falling back to the program folder when a path cannot be listed. The
 * FirstScan tests cover restoring the image remembered in the settings file.
 */
#include "support/enginerig.h"

#include "settings/profilefile.h"
#include "settings/settingsfile.h"

#include <gtest/gtest.h>

using fakes::EngineRig;

namespace {

const std::vector<std::string> mixed = {"photo.JPG", "b.bmp", "c.jpeg", "readme.txt"};

TEST(ReScan, ListsImageNamesInOrderAndSelectsTheFirst)
{
    EngineRig rig;
    rig.addFolder("/pics", mixed);
    rig.shared.path = "/pics";
    // Both are made visible first so the test can tell that the rescan hides them.
    rig.list.setVisible(true);
    rig.exitButton.setVisible(true);
    rig.engine->ReScan();
    // Entries come back sorted by name, b.bmp before photo.JPG. The first is shown, with the
    // second prefetched as next.
    EXPECT_EQ(rig.list.entries(), (std::vector<std::string>{"b.bmp", "photo.JPG"}));
    EXPECT_EQ(rig.pictures().selected(), 0);
    EXPECT_EQ(rig.state.ListZero, false);
    EXPECT_EQ(rig.now(), "b.bmp");
    EXPECT_EQ(rig.next(), "photo.JPG");
    EXPECT_TRUE(rig.picture1.visible());
    EXPECT_FALSE(rig.label.visible());
    // The right-hand panel is hidden by every rescan.
    EXPECT_FALSE(rig.list.visible());
    EXPECT_FALSE(rig.exitButton.visible());
    // The caption is the fixed title, then the folder, then the shown name between dashes.
    EXPECT_EQ(rig.caption, "ぴとりか /pics -b.bmp-");
}

TEST(ReScan, EmptyFolderShowsTheNotice)
{
    EngineRig rig;
    rig.addFolder("/pics", mixed);
    rig.addFolder("/docs", {"readme.txt"});
    rig.shared.path = "/pics";
    // Scanning /pics first proves that an empty result clears a list that held entries: the
    // selection becomes -1 and the caption drops the name part.
    rig.engine->ReScan();
    rig.shared.path = "/docs";
    rig.engine->ReScan();
    EXPECT_EQ(rig.pictures().count(), 0);
    EXPECT_EQ(rig.pictures().selected(), -1);
    EXPECT_EQ(rig.state.ListZero, true);
    EXPECT_FALSE(rig.state.NowPic->visible());
    EXPECT_TRUE(rig.label.visible());
    EXPECT_EQ(rig.caption, "ぴとりか /docs");
}

TEST(ReScan, FolderThatCannotBeOpenedFallsBackToTheProgramFolder)
{
    EngineRig rig;
    rig.addFolder("/program", {"z.gif"});
    // /gone was never added to the rig, so it cannot be listed; /program is the only folder added.
    rig.shared.path = "/gone";
    rig.engine->ReScan();
    EXPECT_EQ(rig.shared.path, "/program");
    EXPECT_EQ(rig.folders.path(), "/program");
    EXPECT_EQ(rig.list.entries(), (std::vector<std::string>{"z.gif"}));
    EXPECT_EQ(rig.now(), "z.gif");
    // The folder list's change was the program's own: the flag swallowed nothing else.
    EXPECT_EQ(rig.state.OutFlag, true);
}

// The path still ends on /program, but with nothing listable there the scan ends in the empty
// state instead of trying again.
TEST(ReScan, StopsAfterOneFallbackWhenTheProgramFolderIsGoneToo)
{
    EngineRig rig;
    rig.addFolder("/pics", mixed);
    rig.shared.path = "/pics";
    rig.engine->ReScan();
    rig.shared.path = "/gone";
    rig.engine->ReScan();   // neither /gone nor /program can be listed
    EXPECT_EQ(rig.shared.path, "/program");
    EXPECT_EQ(rig.pictures().count(), 0);
    EXPECT_EQ(rig.state.ListZero, true);
    EXPECT_TRUE(rig.label.visible());
    EXPECT_FALSE(rig.state.NowPic->visible());
}

// stored is written as the remembered image before the first scan; selected is the index expected
// afterwards.
struct RememberRow {
    const char *name;
    const char *stored;   // nullptr: no key
    int selected;
};

class FirstScanSelects : public ::testing::TestWithParam<RememberRow> {};

TEST_P(FirstScanSelects, RememberedImageOrFirst)
{
    EngineRig rig;
    rig.addFolder("/pics", {"a.jpg", "b.jpg", "c.jpg", "notes.txt"});
    if (GetParam().stored) {
        settings::IniValues v;
        // A full set of values is written, and the remembered folder is the same one the test
        // opens.
        v.visibleForm = core::FormId::Windowed;
        v.hyouziMode = core::DisplayMode::B;
        v.path = "/pics";
        v.selectedImage = GetParam().stored;
        rig.settingsFile->write(v);
    }
    rig.open("/pics");
    rig.engine->FirstScan();
    EXPECT_EQ(rig.pictures().selected(), GetParam().selected);
    EXPECT_EQ(rig.now(), rig.pictures().name(GetParam().selected));
    EXPECT_TRUE(rig.state.NowPic->visible());
}

// Matching is exact. A name that is absent, differs only in case or is not an image selects the
// first entry, index 0.
const RememberRow rememberRows[] = {
    {"Found", "c.jpg", 2},
    {"FoundInTheMiddle", "b.jpg", 1},
    {"Absent", "zzz.jpg", 0},
    {"DiffersInCase", "C.JPG", 0},
    {"NotAnImage", "notes.txt", 0},
    {"NoKey", nullptr, 0},
};

INSTANTIATE_TEST_SUITE_P(Table, FirstScanSelects, ::testing::ValuesIn(rememberRows),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(FirstScan, EmptyFolderShowsTheNoticeAndCaption)
{
    EngineRig rig;
    rig.addFolder("/docs", {"readme.txt"});
    rig.open("/docs");
    rig.engine->FirstScan();
    EXPECT_EQ(rig.state.ListZero, true);
    EXPECT_TRUE(rig.label.visible());
    EXPECT_FALSE(rig.state.NowPic->visible());
    EXPECT_EQ(rig.caption, "ぴとりか /docs");
}

// fullName adds no second separator when the folder is the root.
TEST(Loaders, OpenNamesInTheFolderAndInADriveRoot)
{
    EngineRig rig;
    rig.shared.path = "/";
    EXPECT_EQ(rig.engine->fullName("a.jpg"), "/a.jpg");
    rig.shared.path = "/pics";
    EXPECT_EQ(rig.engine->fullName("a.jpg"), "/pics/a.jpg");
}

} // namespace
