#pragma once

#include "engine/sharedstate.h"
#include "core/environment.h"
#include "core/popupmenu.h"
#include "views/host.h"

#include <functional>
#include <memory>
#include <string>

namespace settings { class SettingsFile; }
namespace views { class View; class Form1; class Form3; }

namespace app {

// The hidden application object: shared state, start-up, the settings menu, the view
// switch and the exit.
class Form2 : public views::Host {
public:
    // end runs once the settings are written at exit and must not return to the caller's
    // event handling; tests give one that records instead.
    Form2(core::Environment &env, const settings::SettingsFile &settings,
          std::function<void()> end);
    ~Form2() override;

    void start();
    void IniWrite();
    void ModeA_Click() { chooseMode(core::DisplayMode::A); }
    void ModeB_Click() { chooseMode(core::DisplayMode::B); }
    void ModeC_Click() { chooseMode(core::DisplayMode::C); }
    void WindowMode_Click();
    void FullScreenMode_Click();
    // Opens a folder, or a picture in its folder, in the view on show as a drop of that
    // one path does; true when the view then shows it.
    bool openPath(const std::string &path);

    engine::SharedState &shared() { return m_shared; }
    views::Form1 *form1() { return m_form1.get(); }
    views::Form3 *form3() { return m_form3.get(); }
    views::View *currentView();

    core::MenuItem *ModeA = nullptr;
    core::MenuItem *ModeB = nullptr;
    core::MenuItem *ModeC = nullptr;
    core::MenuItem *WindowMode = nullptr;
    core::MenuItem *FullScreenMode = nullptr;

    // Host
    void showMenu() override;
    void exitProgram() override;
    void setModeCheck(core::DisplayMode mode, bool on) override;
    void switchView(core::FormId to) override;

private:
    void chooseMode(core::DisplayMode mode);
    views::Form1 &ensureForm1();
    views::Form3 &ensureForm3();
    void switchTo(views::View &source, views::View &target, core::FormId targetVisibleForm,
                  bool targetLoaded);

    core::Environment &m_env;
    const settings::SettingsFile &m_settings;
    std::function<void()> m_end;
    engine::SharedState m_shared;
    std::unique_ptr<core::PopupMenu> m_menu;
    std::unique_ptr<views::Form1> m_form1;
    std::unique_ptr<views::Form3> m_form3;
    views::View *m_switchTarget = nullptr;   // the view a running switch is bringing up
};

} // namespace app
