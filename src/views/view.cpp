/*
 * Builds a view's window and runs its one-time load. The load reads the display mode and last
 * folder from settings, lets the subclass place and lay out the window, points the controls at
 * path, runs the first scan and shows the window, in that order. It also answers what the view
 * switch asks of a source or target view, mostly by handing the shared path to the engine.
 */
#include "views/view.h"

#include "settings/settingsfile.h"
#include "core/texts.h"

namespace views {

View::View(engine::ViewKind kind, engine::SharedState &shared, Host &host,
           core::Environment &env, const settings::SettingsFile &settings)
    : m_kind(kind), m_shared(shared), m_host(host), m_env(env), m_settings(settings)
{
    m_window = env.createFormWindow(kind == engine::ViewKind::Windowed
                                                   ? core::WindowStyle::Resizable
                                                   : core::WindowStyle::Borderless);
}

View::~View() = default;

void View::Form_Load()
{
    // Each kind has its own flag in the shared state, so a second load of the same view returns at
    // once.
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
    // Only the windowed view clears every mode's check mark before checking the stored one.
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

void View::readDisplayMode(bool clearMarksFirst)
{
    const std::string stored = m_settings.readDisplayMode();
    if (clearMarksFirst) {
        for (core::DisplayMode mode : core::AllDisplayModes)
            m_host.setModeCheck(mode, false);
    }
    for (core::DisplayMode mode : core::AllDisplayModes) {
        // A stored string matching no mode leaves HyouziMode and the checks as they were.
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

std::string View::selectedImage() const
{
    return pictures().window().now;
}

void View::keepShownPicture()
{
    // Nothing is kept when the list is empty or no slot is current.
    if (!m_state.ListZero && m_state.NowPic)
        m_state.NowPic->keepForNextStart();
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
    m_engine->adoptList(source.pictures());
}

void View::rescan()
{
    m_engine->openFolder(m_shared.path);
}

bool View::openPath(const std::string &path)
{
    m_engine->DropOpen({path});
    // The drop says nothing of its outcome: what the view lists afterwards tells it.
    if (m_env.files().attributes(path) == core::AttributeDirectory)
        return m_shared.path == path;
    const std::string selected = selectedImage();
    return !selected.empty() && m_engine->fullName(selected) == path;
}

} // namespace views
