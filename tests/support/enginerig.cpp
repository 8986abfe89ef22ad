/*
 * Builds one engine::Engine over fake controls, a settings file in a temporary folder and the real
 * SystemFileSystem. picture1 starts as NowPic, picture3 as PrevPic and picture4 as NextPic. Tests
 * add folders, open one, drive the engine and read the shown names back.
 */
#include "support/enginerig.h"

#include "core/folderpath.h"
#include "core/texts.h"
#include "system/namecompare.h"

#include <algorithm>

namespace fakes {

// Starts with a 1024 x 768 screen. A full-screen view gets 15360 x 11520, which is 1024 x 768
// times 15.
EngineRig::EngineRig(engine::ViewKind kind, core::FormatChoice formats)
{
    settingsFile = std::make_unique<settings::SettingsFile>(
        dir.filePath("settings.ini"));
    shared.EXE_NAME = texts::ExeName;
    state.ScreenW = 1024;
    state.ScreenH = 768;
    state.PrevPic = &picture3;
    state.NextPic = &picture4;
    state.NowPic = &picture1;
    if (kind == engine::ViewKind::FullScreen)
        view = {15360, 11520};

    engine::ViewControls c;
    c.Drive1 = &drive;
    c.Dir1 = &folders;
    c.File1 = &files;
    c.List1 = &list;
    c.Command2 = &exitButton;
    c.Picture1 = &picture1;
    c.Picture3 = &picture3;
    c.Picture4 = &picture4;
    c.Picture2 = &decoder;
    c.Label1 = &label;

    engine::ViewPolicy policy;
    policy.kind = kind;
    // Reads view each time it is asked, so a test can change view after construction.
    policy.viewport = [this] { return view; };
    if (kind == engine::ViewKind::Windowed)
        policy.setCaption = [this](const std::string &text) { caption = text; };
    // Each yield is counted, then runs onYield if one is set.
    engine = std::make_unique<engine::Engine>(shared, state, c, policy, *settingsFile, screen, fileSystem,
                                              formats, "/program", [this] {
                                                  ++yields;
                                                  if (onYield)
                                                      onYield();
                                              });
}

// The file list gets the names sorted with os::compareNames, and every name gets the given size
// under its full path.
void EngineRig::addFolder(const std::string &folder, const std::vector<std::string> &names,
                          std::pair<int, int> size)
{
    std::vector<std::string> sorted = names;   // a file list delivers names in list order
    std::sort(sorted.begin(), sorted.end(), [](const std::string &a, const std::string &b) {
        return os::compareNames(a, b) < 0;
    });
    files.folders[folder] = sorted;
    for (const std::string &name : names)
        decoder.sizes[core::fullNameIn(folder, name)] = size;
}

// The folder must have been added with addFolder first, or the file list keeps its old path.
void EngineRig::open(const std::string &folder)
{
    shared.path = folder;
    files.setPath(folder);
}

std::string EngineRig::nameIn(const core::PictureBox *box) const
{
    return core::namePart(box->shownFile());
}

} // namespace fakes
