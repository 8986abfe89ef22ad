#pragma once

#include "core/drivetable.h"
#include "core/filesystem.h"
#include "core/formwindow.h"
#include "core/pictureformat.h"
#include "core/popupmenu.h"
#include "core/trash.h"
#include "core/twips.h"

#include <memory>
#include <optional>
#include <string>

// What the logic is given instead of asking the system: screen, drives, the program's
// folder, the file system, and the window system that makes its windows and menus.

namespace core {

class Environment;

// The window system the logic runs on. The program's is made of Qt widgets; tests may
// give one that makes stand-ins.
class Backend {
public:
    virtual ~Backend() = default;
    virtual std::unique_ptr<FormWindow> createFormWindow(Environment &env, WindowStyle style) = 0;
    virtual std::unique_ptr<PopupMenu> createPopupMenu(const std::string &caption) = 0;
    // Handle all pending events, input and repaints, then return.
    virtual void yield() = 0;
    // The primary screen as it is now; nothing when the window system does not say,
    // and the environment keeps the screen it has.
    virtual std::optional<ScreenMetrics> currentScreen() const { return std::nullopt; }
};

class Environment {
public:
    Environment(ScreenMetrics screen, DriveTable drives, std::string programFolder,
                std::shared_ptr<Backend> backend, std::shared_ptr<const FileSystem> files);

    const ScreenMetrics &screen() const { return m_screen; }
    // The window of the view moved to a screen measured otherwise; whoever holds
    // screen() reads the new figures from now on.
    void setScreen(const ScreenMetrics &screen) { m_screen = screen; }
    // Reads the primary screen afresh, as a view does when it loads: monitors come
    // and go, and the primary one moves, while the program runs.
    const ScreenMetrics &measureScreen()
    {
        if (const std::optional<ScreenMetrics> now = m_backend->currentScreen())
            m_screen = *now;
        return m_screen;
    }
    DriveTable &drives() { return m_drives; }
    const DriveTable &drives() const { return m_drives; }
    const std::string &programFolder() const { return m_programFolder; }
    const FileSystem &files() const { return *m_files; }
    Backend &backend() const { return *m_backend; }
    // The desktop's trash, shared by the views, so that an undo reaches back across a
    // view switch. Nothing is moved until one is given.
    Trash &trash() const { return *m_trash; }
    void setTrash(std::shared_ptr<Trash> trash) { m_trash = std::move(trash); }
    // Which pictures the views list and open; the four formats until told otherwise.
    FormatChoice formats() const { return m_formats; }
    void setFormats(FormatChoice formats) { m_formats = formats; }

    void yield() { m_backend->yield(); }
    std::unique_ptr<FormWindow> createFormWindow(WindowStyle style)
    {
        return m_backend->createFormWindow(*this, style);
    }
    std::unique_ptr<PopupMenu> createPopupMenu(const std::string &caption)
    {
        return m_backend->createPopupMenu(caption);
    }

private:
    ScreenMetrics m_screen;
    DriveTable m_drives;
    std::string m_programFolder;
    std::shared_ptr<Backend> m_backend;
    std::shared_ptr<const FileSystem> m_files;
    std::shared_ptr<Trash> m_trash = std::make_shared<NoTrash>();
    FormatChoice m_formats = FormatChoice::Classic;
};

} // namespace core
