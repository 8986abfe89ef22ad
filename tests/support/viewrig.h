#pragma once

// A sandbox for tests of whole views and of the application object: two folder trees
// standing for drives A and B plus a drive whose medium is gone, the program's own
// folder on drive A, a settings file, a 1024 x 768 screen at 15 twips per pixel.

#include "core/controls.h"
#include "core/environment.h"
#include "engine/picturelist.h"
#include "settings/settingsfile.h"
#include "support/qtwindowhelpers.h"
#include "views/host.h"

#include <QColor>

#include <memory>
#include <string>
#include <vector>

namespace viewtest {

// Records what the views ask of the application object.
struct RecordingHost : views::Host {
    void showMenu() override { ++menus; }
    void exitProgram() override { ++exits; }
    void setModeCheck(core::DisplayMode mode, bool on) override { checks[int(mode)] = on; }
    void switchView(core::FormId to) override { switches.push_back(to); }

    int menus = 0;
    int exits = 0;
    std::vector<core::FormId> switches;
    bool checks[3] = {false, false, false};
};

// The entries of a view's list, in list order.
std::vector<std::string> entries(const engine::PictureList &list);

struct Sandbox {
    explicit Sandbox(double tppX = 15.0, double tppY = 15.0);

    std::string driveA() const { return driveTree.path("A"); }
    std::string driveB() const { return driveTree.path("B"); }
    std::string goneDrive() const { return driveTree.path("gone"); }
    std::string programFolder() const { return driveTree.path("A/program"); }
    // A folder (made with its parents) holding small pictures of the given names;
    // names that are not pictures are written as text files.
    std::string folderWith(const std::string &relative, const std::vector<std::string> &names,
                           int w = 160, int h = 120, QColor colour = QColor(200, 40, 40));
    // The environment on another screen, with the same drives.
    void useScreen(int widthPx, int heightPx, double tppX, double tppY);
    // Writes keys of the settings section, UTF-8 texts stored as code page 932.
    void store(const char *key, const std::string &value);

    windowtest::FolderTree driveTree;
    std::unique_ptr<core::Environment> env;
    std::unique_ptr<settings::SettingsFile> settings;
};

} // namespace viewtest
