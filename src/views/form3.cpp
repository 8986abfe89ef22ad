#include "views/form3.h"

#include "settings/settingsfile.h"
#include "core/texts.h"
#include "views/constants.h"

namespace views {

namespace {

const std::vector<CreatedControl> createdControls = {
    {Part::File1, 3600, 1200, FileListWidth, FileListHeight, false},
    {Part::Drive1, 0, 0, PanelWidth, DriveHeight, false},
    {Part::Dir1, 0, 360, PanelWidth, 2820, false},
    {Part::Command2, 3480, 3120, PanelWidth, ButtonHeight, false},
    {Part::List1, 3480, 0, PanelWidth, 3060, false},
    {Part::Picture2, 1920, 0, DecodeBoxWidth, DecodeBoxHeight, false},
    {Part::Picture3, 2520, 1920, DecodeBoxWidth, DecodeBoxHeight, false},
    {Part::Picture4, 1920, 2280, NextBoxSide, NextBoxSide, false},
    {Part::Picture1, 2760, 120, NowBoxWidth, NowBoxHeight, false},
    {Part::Label1, 1560, 1440, LabelWidth, LabelHeight, false},
};

} // namespace

Form3::Form3(engine::SharedState &shared, Host &host, core::Environment &env,
             const settings::SettingsFile &settings)
    : View(engine::ViewKind::Windowed, shared, host, env, settings)
{
    core::FormWindow &form = window();
    form.setCaption(texts::ExeName);
    form.setLeft(Form3Created.left);
    form.setTop(Form3Created.top);
    form.setWidth(Form3Created.width);
    form.setHeight(Form3Created.height);
    createControls(createdControls, true);
    form.onResize = [this] { Relayout(); };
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
