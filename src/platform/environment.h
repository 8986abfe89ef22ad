#pragma once

#include "platform/drivetable.h"
#include "platform/twips.h"

#include <string>

// What the logic is given instead of asking the system: screen, drives, the program's folder.
// Tests build one with the values they need; the program takes them from the system.

namespace platform {

class Environment {
public:
    Environment(ScreenMetrics screen, DriveTable drives, std::string programFolder);
    static Environment fromSystem();   // needs a running QApplication

    const ScreenMetrics &screen() const { return m_screen; }
    DriveTable &drives() { return m_drives; }
    const DriveTable &drives() const { return m_drives; }
    const std::string &programFolder() const { return m_programFolder; }

    // Handle all pending events, input and repaints, then return.
    void yield();

private:
    ScreenMetrics m_screen;
    DriveTable m_drives;
    std::string m_programFolder;
};

} // namespace platform
