#include "views/form3.h"

#include "settings/settingsfile.h"
#include "views/constants.h"

namespace views {

Form3::Form3(engine::SharedState &shared, Host &host, core::Environment &env,
             const settings::SettingsFile &settings)
    : View(engine::ViewKind::Windowed, shared, host, env, settings)
{
    createForm(Form3Created, Form3Controls, true);
    window().onResize = [this] { Relayout(); };
}

void Form3::placeWindow(const core::ScreenMetrics &screen)
{
    // Each remembered value is checked against the screen and applied before the next is read.
    core::FormWindow &form = window();
    const double limitX = m_state.ScreenW * screen.tppX;
    const double limitY = m_state.ScreenH * screen.tppY;
    const auto remembered = [this](const settings::GeometryKey &key, double limit) {
        return validatedGeometry(m_settings.readGeometry(key), limit, key.defaultTwips);
    };
    form.setWidth(remembered(settings::WindowWidth, limitX));
    form.setHeight(remembered(settings::WindowHeight, limitY));
    form.setTop(remembered(settings::WindowTop, limitY));
    form.setLeft(remembered(settings::WindowLeft, limitX));
}

void Form3::layOutBeforeShow()
{
    layOutOnly();
}

void Form3::layOutAfterShow()
{
    layOutOnly();
}

void Form3::layOutOnly()
{
    const core::LoadPhase phase = m_state.LoadState;
    m_state.LoadState = core::LoadPhase::LayoutOnly;
    Relayout();
    m_state.LoadState = phase;
}

void Form3::Relayout()
{
    core::FormWindow &form = window();
    if (form.minimized() || m_state.LoadState == core::LoadPhase::Loading)
        return;
    const double panel = windowedPanelWidth(form.width());
    for (core::Control *c : std::initializer_list<core::Control *>{
             m_c.Command2, m_c.List1, m_c.Dir1, m_c.Drive1})
        c->setWidth(panel);
    // Raising the height lays out once more, nested, at the new height, which whole
    // pixels never put below the minimum. The width needs no such rule: a resizable
    // window keeps a minimum width of its own.
    if (form.height() < MinimumHeight)
        form.setHeightAtLeast(MinimumHeight);

    const PanelLayout l = windowedLayout(form.width(), form.height(), fixedSizes());
    m_state.AreaW = l.AreaW;
    m_state.AreaH = l.AreaH;
    applyPanels(l);
    if (pictures().count() >= 1 && m_state.LoadState != core::LoadPhase::LayoutOnly)
        Lapper(core::Para::Redisplay);
}

} // namespace views
