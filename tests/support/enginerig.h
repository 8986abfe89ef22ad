#pragma once

// One browsing engine on fake controls, with a settings file in a temp folder.

#include "engine/engine.h"
#include "settings/settingsfile.h"
#include "system/systemfilesystem.h"
#include "support/fakecontrols.h"

#include "support/tempdir.h"

#include <functional>
#include <memory>

namespace fakes {

struct EngineRig {
    explicit EngineRig(engine::ViewKind kind = engine::ViewKind::Windowed);

    // Makes a folder of pictures, each name -> pixel size (names that are not
    // pictures are listed but get no size).
    void addFolder(const std::string &folder, const std::vector<std::string> &names,
                   std::pair<int, int> size = {1600, 1200});
    // Points path and the file list at a folder, as a view's load does before its first scan.
    void open(const std::string &folder);
    // Names shown by each slot role, for readable expectations.
    std::string now() const { return nameIn(state.NowPic); }
    std::string prev() const { return nameIn(state.PrevPic); }
    std::string next() const { return nameIn(state.NextPic); }
    std::string nameIn(const core::PictureBox *box) const;
    engine::PictureList &pictures() { return engine->pictures(); }

    testsupport::TempDir dir;
    std::unique_ptr<settings::SettingsFile> settingsFile;
    core::ScreenMetrics screen;
    os::SystemFileSystem fileSystem;
    engine::SharedState shared;
    engine::ViewState state;
    FakeDriveSelector drive;
    FakeFolderList folders;
    FakeFileList files;
    FakeImageList list;
    FakeButton exitButton;
    FakePictureBox picture1, picture3, picture4;
    FakeDecodeBox decoder;
    FakeLabel label;
    std::string caption;
    engine::Viewport view{9000, 6000};
    std::function<void()> onYield;   // runs inside each yield
    int yields = 0;
    std::unique_ptr<engine::Engine> engine;
};

} // namespace fakes
