#include "app/form2.h"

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
    m_shared.Form1IsLoaded = 0;
    m_shared.Form3IsLoaded = 0;
    m_shared.EXE_NAME = texts::ExeName;
    m_shared.ScrollSpeed = 150;
    // Any style but the full-screen one opens the windowed view, so the program always
    // has a window to be ended from.
    if (m_settings.readWindowStyle() == texts::FullScreenMode) {
        FullScreenMode->setChecked(true);
        m_shared.VisibleForm = 1;
        ensureForm1().Form_Load();
    } else {
        WindowMode->setChecked(true);
        m_shared.VisibleForm = 3;
        ensureForm3().Form_Load();
    }
}

views::View *Form2::currentView()
{
    if (m_shared.VisibleForm == 1)
        return m_form1.get();
    if (m_shared.VisibleForm == 3)
        return m_form3.get();
    return nullptr;
}

void Form2::IniWrite()
{
    settings::IniValues v;
    v.visibleForm = m_shared.VisibleForm;
    v.hyouziMode = m_shared.HyouziMode;
    v.path = m_shared.path;
    if (views::View *view = currentView()) {
        const core::ImageList &list = *view->controls().List1;
        v.selectedImage = list.item(list.listIndex());
    }
    v.form3Loaded = m_shared.Form3IsLoaded == 1;
    if (m_form3) {
        core::FormWindow &w = m_form3->window();
        v.width = w.width();
        v.height = w.height();
        v.top = w.top();
        v.left = w.left();
    }
    m_settings.write(v);   // a failed write is not reported; the program still ends
}

void Form2::exitProgram()
{
    IniWrite();
    m_end();
}

void Form2::showMenu()
{
    m_menu->popupAtCursor();
}

void Form2::setModeCheck(int mode, bool on)
{
    core::MenuItem *items[] = {ModeA, ModeB, ModeC};
    items[mode]->setChecked(on);
}

void Form2::chooseMode(int mode)
{
    for (int m = 0; m < 3; ++m)
        setModeCheck(m, m == mode);
    m_shared.HyouziMode = mode;
    if (views::View *view = currentView())
        view->Lapper(0);
    // Chosen while a switch is loading the other view's pictures: that view is the one
    // left on show, and its pictures must follow the marked mode too.
    if (m_switchTarget && m_switchTarget != currentView())
        m_switchTarget->Lapper(0);
}

void Form2::copyList(views::View &source, views::View &target)
{
    const core::ImageList &from = *source.controls().List1;
    const engine::ViewControls &to = target.controls();
    to.List1->clear();
    if (from.count() > 0) {
        to.Label1->setVisible(false);
        target.state().ListZero = 0;
        for (int i = 0; i < from.count(); ++i)
            to.List1->addItem(from.item(i));
    } else {
        to.Label1->setVisible(true);
        target.state().ListZero = 1;
        // The notice stands alone: a picture from an earlier visit is not left behind it.
        target.state().NowPic->setVisible(false);
    }
    to.List1->setListIndex(from.listIndex());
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
    switchTo(source, ensureForm3(), 3, m_shared.Form3IsLoaded);
}

void Form2::FullScreenMode_Click()
{
    if (FullScreenMode->checked())
        return;
    views::View &source = ensureForm3();
    switchTo(source, ensureForm1(), 1, m_shared.Form1IsLoaded);
}

void Form2::switchTo(views::View &source, views::View &target, int targetVisibleForm,
                     int targetLoaded)
{
    const engine::ViewControls &from = source.controls();
    const engine::ViewControls &to = target.controls();
    views::View *outerTarget = std::exchange(m_switchTarget, &target);

    if (targetLoaded != 0) {
        if (to.File1->setPath(m_shared.path)) {
            copyList(source, target);
            target.Lapper(0);
        } else {
            // The folder can no longer be listed: the scan falls back to the program's own.
            target.state().NowPic->setVisible(false);
            target.browser().ReScan();
        }
    } else {
        IniWrite();
        target.Form_Load();
    }

    WindowMode->setChecked(targetVisibleForm == 3);
    FullScreenMode->setChecked(targetVisibleForm == 1);
    m_shared.VisibleForm = targetVisibleForm;
    // The source stays on show while the target loads, so the user may have moved it
    // meanwhile; its folder list is read now to carry where it is at the end. Nothing
    // else touches the source during the switch.
    const std::string carried = from.Dir1->list(from.Dir1->listIndex());
    to.Drive1->setDrive(carried);
    to.Dir1->setPath(carried);
    // A path moved on during the load (a drop, a folder opened in the source) leaves
    // the target listing the folder it loaded: list the current one.
    if (to.File1->path() != m_shared.path) {
        target.state().NowPic->setVisible(false);
        target.browser().ReScan();
    }
    source.window().hide();
    target.window().show();
    m_switchTarget = outerTarget;
}

} // namespace app
