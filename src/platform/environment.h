#pragma once

#include "platform/drivetable.h"
#include "platform/twips.h"

#include <memory>
#include <string>

// What the logic is given instead of asking the system: screen, drives, the program's folder.
// Tests build one with the values they need; the program takes them from the system.

namespace platform {

class PictureProvider;

class Environment {
public:
    Environment(ScreenMetrics screen, DriveTable drives, std::string programFolder);
    // Needs a running QApplication. Pictures are decoded on worker threads.
    static Environment fromSystem();

    const ScreenMetrics &screen() const { return m_screen; }
    DriveTable &drives() { return m_drives; }
    const DriveTable &drives() const { return m_drives; }
    const std::string &programFolder() const { return m_programFolder; }

    // Handle all pending events, input and repaints, then return.
    void yield();

    // Where the picture boxes of new forms get their pictures: decoded on the
    // spot, before the drawing returns, unless another provider is set.
    PictureProvider &pictureProvider() const;
    void setPictureProvider(std::shared_ptr<PictureProvider> provider);

private:
    ScreenMetrics m_screen;
    DriveTable m_drives;
    std::string m_programFolder;
    std::shared_ptr<PictureProvider> m_pictures;
};

} // namespace platform
