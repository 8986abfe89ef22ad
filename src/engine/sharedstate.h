#pragma once

#include <string>

namespace engine {

// The state both views share; the application object owns the one instance.
struct SharedState {
    int VisibleForm = 0;      // 1 full-screen view, 3 windowed view, 0 before start-up chose
    int HyouziMode = 0;       // display mode: 0 A (standard), 1 B (enlarge), 2 C (maximise)
    std::string path;         // the current folder
    int Form1IsLoaded = 0;
    int Form3IsLoaded = 0;
    int ScrollSpeed = 150;    // twips per arrow key in mode C
    std::string EXE_NAME;     // product name, head of the windowed caption
};

} // namespace engine
