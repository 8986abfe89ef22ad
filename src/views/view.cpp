#include "views/view.h"

#include "core/twips.h"
#include "settings/settingsfile.h"
#include "core/constants.h"
#include "core/texts.h"
#include "system/fileattributes.h"
#include "views/constants.h"

namespace views {

using core::roundEven;

View::View(engine::ViewKind kind, engine::SharedState &shared, Host &host,
           core::Environment &env, const settings::SettingsFile &settings)
    : m_kind(kind), m_shared(shared), m_host(host), m_env(env), m_settings(settings)
{
    m_window = env.createFormWindow(kind == engine::ViewKind::Windowed
                                                   ? core::WindowStyle::Resizable
                                                   : core::WindowStyle::Borderless);
}

View::~View() = default;

void View::createControls(const std::vector<CreatedControl> &order, bool formAcceptsDrops)
{
    core::FormWindow &form = *m_window;
    for (const CreatedControl &created : order) {
        core::Control *control = nullptr;
        switch (created.part) {
        case Part::Drive1: control = m_c.Drive1 = form.addDriveSelector(); break;
        case Part::File1: m_c.File1 = form.addFileList(); break;
        case Part::Dir1: control = m_c.Dir1 = form.addFolderList(); break;
        case Part::Command2: control = m_c.Command2 = form.addButton(texts::Exit, ButtonFontPoints); break;
        case Part::List1: control = m_c.List1 = form.addImageList(); break;
        case Part::Picture1: control = m_c.Picture1 = form.addPictureBox(); break;
        case Part::Picture3: control = m_c.Picture3 = form.addPictureBox(); break;
        case Part::Picture4: control = m_c.Picture4 = form.addPictureBox(); break;
        case Part::Picture2: m_c.Picture2 = form.addDecodeBox(); break;
        case Part::Label1: control = m_c.Label1 = form.addLabel(texts::NoGraphicFiles, core::NoticePoints); break;
        }
        if (!control)
            continue;
        control->setLeft(created.left);
        control->setTop(created.top);
        control->setWidth(created.width);
        control->setHeight(created.height);
        control->setVisible(created.visible);
    }

    // What the trash could not do is said under the empty-folder notice, until the next input.
    m_notice = form.addLabel("", core::NoticePoints);
    m_notice->setVisible(false);

    // A revealed panel and the notices are drawn above the pictures.
    for (core::Control *c : std::initializer_list<core::Control *>{
             m_c.Drive1, m_c.Dir1, m_c.List1, m_c.Command2, m_c.Label1, m_notice})
        c->raise();

    engine::ViewPolicy policy;
    policy.kind = m_kind;
    if (m_kind == engine::ViewKind::Windowed) {
        policy.viewport = [this] { return engine::Viewport{double(m_state.AreaW), double(m_state.AreaH)}; };
        policy.setCaption = [this](const std::string &text) { m_window->setCaption(text); };
    } else {
        policy.viewport = [this] { return engine::Viewport{m_window->width(), m_window->height()}; };
    }
    m_engine = std::make_unique<engine::Engine>(m_shared, m_state, m_c, std::move(policy),
                                                m_settings, m_env.screen(),
                                                m_env.programFolder(), [this] { m_env.yield(); });

    // Every surface that accepts drops hands them to the engine.
    const core::DropHandler drop = [this](const core::DropPaths &paths) {
        m_engine->DropOpen(paths);
    };
    for (core::Control *c : std::initializer_list<core::Control *>{
             m_c.Picture1, m_c.Picture3, m_c.Picture4, m_c.List1, m_c.Command2, m_c.Label1,
             m_c.Drive1, m_c.Dir1})
        c->onDrop = drop;
    if (formAcceptsDrops)
        form.onDrop = drop;

    wireSlot(m_c.Picture1);
    wireSlot(m_c.Picture3);
    wireSlot(m_c.Picture4);
    form.onMouseDown = [this](const core::MouseEvent &e) { take(e.button, e.modifiers); };
    form.onMouseMove = [this](const core::MouseEvent &e) { ShowPanels(roundEven(e.x)); };
    form.onWheel = [this](const core::WheelEvent &turn) { wheel(turn); };
    form.onKeyDown = [this](const core::KeyEvent &key) { return take(key.key, key.modifiers, key.repeat); };
    form.onClose = [this] { m_host.exitProgram(); };

    m_c.List1->onMouseUp = [this](const core::MouseEvent &e) {
        if (e.button == core::MouseButton::Left)
            m_engine->Lapper(core::Para::Redisplay);
        else if (e.button == core::MouseButton::Right)
            m_host.showMenu();
    };
    const core::MouseHandler menuOnRightPress = [this](const core::MouseEvent &e) {
        if (e.button == core::MouseButton::Right)
            m_host.showMenu();
    };
    m_c.Command2->onMouseDown = menuOnRightPress;
    m_c.Dir1->onMouseDown = menuOnRightPress;
    m_c.Command2->onClick = [this] { m_host.exitProgram(); };
    m_c.Drive1->onChange = [this] { DriveChanged(); };
    m_c.Dir1->onChange = [this] { FolderChanged(); };
}

void View::Form_Load()
{
    bool &loaded = m_kind == engine::ViewKind::Windowed ? m_shared.Form3IsLoaded
                                                        : m_shared.Form1IsLoaded;
    if (loaded)
        return;
    loaded = true;
    // Until the load ends, moving and sizing the window lay nothing out.
    m_state.LoadState = core::LoadPhase::Loading;
    const core::ScreenMetrics &screen = m_env.measureScreen();
    m_state.ScreenW = screen.widthPx;
    m_state.ScreenH = screen.heightPx;
    readDisplayMode(m_kind == engine::ViewKind::Windowed);
    m_shared.path = m_settings.readLastFolder(m_env.programFolder());
    placeWindow(screen);
    setSlots();
    layOutBeforeShow();
    pointAtPath();
    m_engine->FirstScan();
    m_window->show();
    layOutAfterShow();
    m_state.LoadState = core::LoadPhase::Normal;
}

void View::wireSlot(core::PictureBox *box)
{
    box->onMouseDown = [this](const core::MouseEvent &e) { take(e.button, e.modifiers); };
    box->onWheel = [this](const core::WheelEvent &turn) { wheel(turn); };
    // The box reports its own coordinates; the zones are the form's.
    box->onMouseMove = [this, box](const core::MouseEvent &e) {
        ShowPanels(roundEven(e.x + box->left()));
    };
}

void View::readDisplayMode(bool clearMarksFirst)
{
    const std::string stored = m_settings.readDisplayMode();
    if (clearMarksFirst) {
        for (core::DisplayMode mode : core::AllDisplayModes)
            m_host.setModeCheck(mode, false);
    }
    for (core::DisplayMode mode : core::AllDisplayModes) {
        if (stored == texts::displayMode(mode)) {
            m_shared.HyouziMode = mode;
            m_host.setModeCheck(mode, true);
        }
    }
}

void View::setSlots()
{
    m_state.PrevPic = m_c.Picture3;
    m_state.NextPic = m_c.Picture4;
    m_state.NowPic = m_c.Picture1;
}

FixedSizes View::fixedSizes() const
{
    FixedSizes fixed;
    fixed.driveHeight = m_c.Drive1->height();
    fixed.buttonWidth = m_c.Command2->width();
    fixed.buttonHeight = m_c.Command2->height();
    fixed.labelWidth = m_c.Label1->width();
    fixed.labelHeight = m_c.Label1->height();
    return fixed;
}

void View::applyPanels(const PanelLayout &l)
{
    m_c.Drive1->setLeft(0);
    m_c.Drive1->setTop(0);
    m_c.Dir1->setTop(l.dirTop);
    m_c.Dir1->setHeight(l.dirHeight);
    m_state.DirEdge = l.DirEdge;
    m_c.Command2->setLeft(l.buttonLeft);
    m_c.Command2->setTop(l.buttonTop);
    m_c.List1->setHeight(l.listHeight);
    m_c.List1->setLeft(l.buttonLeft);
    m_c.Label1->setTop(l.labelTop);
    m_c.Label1->setLeft(l.labelLeft);
    // Twice the empty-folder notice's width, centred under it.
    m_notice->setLeft(l.labelLeft - m_c.Label1->width() / 2);
    m_notice->setTop(l.labelTop + m_c.Label1->height());
    m_notice->setWidth(2 * m_c.Label1->width());
    m_notice->setHeight(2 * m_c.Label1->height());
    m_state.ListEdge = l.ListEdge;
}

void View::pointAtPath()
{
    // While the load points the controls, their changes start no scan: the load ends
    // with the controls and path on the remembered folder and the list still empty,
    // whichever drive the selector showed before.
    m_pointing = true;
    const bool opened = m_c.Drive1->setDrive(m_shared.path) && m_c.Dir1->setPath(m_shared.path)
                        && m_c.File1->setPath(m_shared.path);
    if (!opened)
        m_engine->pointAtProgramFolder();
    m_pointing = false;
}

void View::DriveChanged()
{
    if (m_pointing)
        return;
    if (m_state.OutFlag) {
        m_state.OutFlag = false;
        return;
    }
    const std::string remembered = carriedFolder();
    if (m_c.Dir1->setPath(m_c.Drive1->drive())) {
        // A drive's current folder is the one last opened on it. When the folder list
        // shows it already (the recovery below opened a highlighted folder while the
        // flag swallowed its change), opening it raised nothing: follow it here.
        followFolderList();
        return;
    }
    // The drive cannot be read: put the previous folder and drive back.
    m_state.OutFlag = true;
    if (!m_c.Dir1->setPath(remembered) || !m_c.Drive1->setDrive(remembered)) {
        // The remembered folder is gone too: fall back as a scan of a lost folder does.
        m_state.NowPic->setVisible(false);
        m_engine->openProgramFolder();
    }
}

void View::FolderChanged()
{
    if (m_pointing)
        return;
    // Only the windowed view's folder list takes the flag as a signal.
    if (m_kind == engine::ViewKind::Windowed && m_state.OutFlag) {
        m_state.OutFlag = false;
        return;
    }
    followFolderList();
}

void View::followFolderList()
{
    const std::string current = carriedFolder();
    if (current == m_shared.path)
        return;
    m_engine->openFolder(current);
}

std::string View::selectedImage() const
{
    return m_c.List1->item(m_c.List1->listIndex());
}

void View::keepShownPicture()
{
    if (!m_state.ListZero && m_state.NowPic)
        m_state.NowPic->keepForNextStart();
}

std::string View::carriedFolder() const
{
    return m_c.Dir1->list(m_c.Dir1->listIndex());
}

bool View::listPath()
{
    return m_c.File1->setPath(m_shared.path);
}

bool View::listsPath() const
{
    return m_c.File1->path() == m_shared.path;
}

void View::adoptList(const View &source)
{
    m_engine->adoptList(*source.m_c.List1);
}

void View::pointAt(const std::string &folder)
{
    m_c.Drive1->setDrive(folder);
    m_c.Dir1->setPath(folder);
}

void View::rescan()
{
    m_engine->openFolder(m_shared.path);
}

bool View::openPath(const std::string &path)
{
    m_engine->DropOpen({path});
    // The drop says nothing of its outcome: what the view lists afterwards tells it.
    if (os::fileAttributes(path) == os::AttributeDirectory)
        return m_shared.path == path;
    const std::string selected = selectedImage();
    return !selected.empty() && m_engine->fullName(selected) == path;
}

void View::ShowPanels(long long x)
{
    // The full-screen view also hands the keyboard to the panel it reveals.
    const bool focus = m_kind == engine::ViewKind::FullScreen;
    switch (hotZone(x, m_state.DirEdge, m_state.ListEdge)) {
    case Zone::Left:
        m_c.Drive1->setVisible(true);
        m_c.Dir1->setVisible(true);
        if (focus)
            m_c.Dir1->setFocus();
        break;
    case Zone::Right:
        m_c.List1->setVisible(true);
        if (focus)
            m_c.List1->setFocus();
        m_c.Command2->setVisible(true);
        break;
    case Zone::Middle:
        m_c.Drive1->setVisible(false);
        m_c.Dir1->setVisible(false);
        m_c.List1->setVisible(false);
        m_c.Command2->setVisible(false);
        break;
    }
}

} // namespace views
