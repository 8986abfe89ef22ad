#pragma once

#include "core/codes.h"
#include "core/constants.h"

#include <map>
#include <string>

namespace engine {

// The state both views share; the application object owns the one instance.
struct SharedState {
    core::FormId VisibleForm = core::FormId::None;
    core::DisplayMode HyouziMode = core::DisplayMode::A;
    std::string path;         // the current folder
    bool Form1IsLoaded = false;   // the view's load has begun
    bool Form3IsLoaded = false;
    int ScrollSpeed = core::ScrollSpeed;   // twips per arrow key in mode C
    std::string EXE_NAME;     // product name, head of the windowed caption
    // Quarter turns clockwise on screen, by full file name, until the program ends.
    std::map<std::string, int> quarterTurns;
};

} // namespace engine
