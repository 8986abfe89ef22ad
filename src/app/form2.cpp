#include "app/form2.h"

#include "core/constants.h"
#include "settings/settingsfile.h"
#include "core/texts.h"
#include "views/form1.h"
#include "views/form3.h"

#include <utility>

namespace app {

Form2::Form2(core::Environment &env, const settings::SettingsFile &settings,
             std::function<void()> end)
    : m_env(env), m_settings(settings), m_end(std::move(end)), m_menu(env.createPopupMenu(texts::MenuConfig))
{
    core::Submenu *gazouMode = m_menu->addSubmenu(texts::MenuGazouMode);
    ModeA = gazouMode->addItem(texts::ModeA);
    ModeB = gazouMode->addItem(texts::ModeB);
    ModeC = gazouMode->addItem(texts::ModeC);
    core::Submenu *windowStyle = m_menu->addSubmenu(texts::MenuWindowStyle);
    WindowMode = windowStyle->addItem(texts::WindowMode);
    FullScreenMode = windowStyle->addItem(texts::FullScreenMode);
    ModeA->onClick = [this] { ModeA_Click(); };
    ModeB->onClick = [this] { ModeB_Click(); };
    ModeC->onClick = [this] { ModeC_Click(); };
    WindowMode->onClick = [this] { WindowMode_Click(); };
    FullScreenMode->onClick = [this] { FullScreenMode_Click(); };
}

Form2::~Form2() = default;

void Form2::start()
{
    m_shared.Form1IsLoaded = false;
    m_shared.Form3IsLoaded = false;
    m_shared.EXE_NAME = texts::ExeName;
    m_shared.ScrollSpeed = core::ScrollSpeed;
    // Any style but the full-screen one opens the windowed view, so the program always
    // has a window to be ended from.
    if (m_settings.readWindowStyle() == texts::FullScreenMode) {
        FullScreenMode->setChecked(true);
        m_shared.VisibleForm = core::FormId::FullScreen;
        ensureForm1().Form_Load();
    } else {
        WindowMode->setChecked(true);
        m_shared.VisibleForm = core::FormId::Windowed;
        ensureForm3().Form_Load();
    }
}

views::View *Form2::currentView()
{
    switch (m_shared.VisibleForm) {
    case core::FormId::FullScreen:
        return m_form1.get();
    case core::FormId::Windowed:
        return m_form3.get();
    case core::FormId::None:
        break;
    }
    return nullptr;
}

void Form2::IniWrite()
{
    settings::IniValues v;
    v.visibleForm = m_shared.VisibleForm;
    v.hyouziMode = m_shared.HyouziMode;
    v.path = m_shared.path;
    if (views::View *view = currentView())
        v.selectedImage = view->selectedImage();
    v.form3Loaded = m_shared.Form3IsLoaded;
    if (m_form3) {
        core::FormWindow &w = m_form3->window();
        v.width = w.width();
        v.height = w.height();
        if (w.placeKnown()) {
            v.top = w.top();
            v.left = w.left();
        } else {
            v.top = v.left = std::nullopt;
        }
    }
    m_settings.write(v);   // a failed write says so once on stderr; the program still ends
}

void Form2::exitProgram()
{
    IniWrite();
    if (views::View *view = currentView())
        view->keepShownPicture();
    m_end();
}

void Form2::showMenu()
{
    m_menu->popupAtCursor();
}

void Form2::setModeCheck(core::DisplayMode mode, bool on)
{
    core::MenuItem *items[] = {ModeA, ModeB, ModeC};
    items[int(mode)]->setChecked(on);
}

void Form2::switchView(core::FormId to)
{
    if (to == core::FormId::Windowed)
        WindowMode_Click();
    else if (to == core::FormId::FullScreen)
        FullScreenMode_Click();
}

bool Form2::openPath(const std::string &path)
{
    views::View *view = currentView();
    return view && view->openPath(path);
}

void Form2::chooseMode(core::DisplayMode mode)
{
    for (core::DisplayMode m : core::AllDisplayModes)
        setModeCheck(m, m == mode);
    m_shared.HyouziMode = mode;
    if (views::View *view = currentView())
        view->Lapper(core::Para::Redisplay);
    // Chosen while a switch is loading the other view's pictures: that view is the one
    // left on show, and its pictures must follow the marked mode too.
    if (m_switchTarget && m_switchTarget != currentView())
        m_switchTarget->Lapper(core::Para::Redisplay);
}

views::Form1 &Form2::ensureForm1()
{
    if (!m_form1)
        m_form1 = std::make_unique<views::Form1>(m_shared, *this, m_env, m_settings);
    return *m_form1;
}

views::Form3 &Form2::ensureForm3()
{
    if (!m_form3)
        m_form3 = std::make_unique<views::Form3>(m_shared, *this, m_env, m_settings);
    return *m_form3;
}

void Form2::WindowMode_Click()
{
    if (WindowMode->checked())
        return;
    views::View &source = ensureForm1();
    switchTo(source, ensureForm3(), core::FormId::Windowed, m_shared.Form3IsLoaded);
}

void Form2::FullScreenMode_Click()
{
    if (FullScreenMode->checked())
        return;
    views::View &source = ensureForm3();
    switchTo(source, ensureForm1(), core::FormId::FullScreen, m_shared.Form1IsLoaded);
}

void Form2::switchTo(views::View &source, views::View &target, core::FormId targetVisibleForm,
                     bool targetLoaded)
{
    views::View *outerTarget = std::exchange(m_switchTarget, &target);

    if (targetLoaded) {
        if (target.listPath()) {
            // An empty carried list hides the target's picture too: the notice stands alone.
            target.adoptList(source);
        } else {
            // The folder can no longer be listed: the scan falls back to the program's own.
            target.rescan();
        }
    } else {
        IniWrite();
        target.Form_Load();
    }

    WindowMode->setChecked(targetVisibleForm == core::FormId::Windowed);
    FullScreenMode->setChecked(targetVisibleForm == core::FormId::FullScreen);
    m_shared.VisibleForm = targetVisibleForm;
    // The source stays on show while the target loads, so the user may have moved it
    // meanwhile; its folder list is read now to carry where it is at the end. Nothing
    // else touches the source during the switch.
    target.pointAt(source.carriedFolder());
    // A path moved on during the load (a drop, a folder opened in the source) leaves
    // the target listing the folder it loaded: list the current one.
    if (!target.listsPath())
        target.rescan();
    source.window().hide();
    target.window().show();
    m_switchTarget = outerTarget;
}

} // namespace app
