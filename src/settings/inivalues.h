#pragma once

#include <optional>
#include <string>

// The state the program saves when it ends or before a switch initialises a view.

namespace settings {

struct IniValues {
    int visibleForm = 0;        // 1 full-screen view, 3 windowed view
    int hyouziMode = 0;         // 0 mode A, 1 mode B, 2 mode C
    std::string path;           // current folder
    std::string selectedImage;  // selected entry of the current view's list, "" when none
    bool form3Loaded = false;   // the windowed view was initialised in this run
    double width = 0.0;         // windowed view's outer size and screen place, twips
    double height = 0.0;
    // The place is missing where the window system does not tell it (a Wayland
    // compositor places windows itself): the file keeps the place it holds.
    std::optional<double> top = 0.0;
    std::optional<double> left = 0.0;
};

} // namespace settings
