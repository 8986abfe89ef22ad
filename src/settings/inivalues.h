#pragma once

#include "core/codes.h"

#include <optional>
#include <string>

// The state the program saves when it ends or before a switch initialises a view.

namespace settings {

struct IniValues {
    core::FormId visibleForm = core::FormId::None;
    core::DisplayMode hyouziMode = core::DisplayMode::A;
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
