#include "views/form1.h"

#include "settings/settingsfile.h"
#include "core/texts.h"
#include "views/constants.h"

namespace views {

namespace {

const std::vector<CreatedControl> createdControls = {
    {Part::Drive1, 0, 0, PanelWidth, DriveHeight, false},
    {Part::File1, 3480, 1800, FileListWidth, FileListHeight, false},
    {Part::Dir1, 0, 240, PanelWidth, 3240, false},
    {Part::Command2, 3360, 3360, PanelWidth, ButtonHeight, true},
    {Part::List1, 3360, 0, PanelWidth, 3300, true},
    {Part::Picture1, 1800, 0, NowBoxWidth, NowBoxHeight, true},
    {Part::Picture4, 2160, 2760, NextBoxSide, NextBoxSide, false},
    {Part::Picture3, 1920, 1680, DecodeBoxWidth, DecodeBoxHeight, false},
    {Part::Picture2, 2640, 240, DecodeBoxWidth, DecodeBoxHeight, false},
    {Part::Label1, 720, 1320, LabelWidth, LabelHeight, false},
};

} // namespace

Form1::Form1(engine::SharedState &shared, Host &host, core::Environment &env,
             const settings::SettingsFile &settings)
    : View(engine::ViewKind::FullScreen, shared, host, env, settings)
{
    core::FormWindow &form = window();
    form.setCaption(texts::ExeName);
    form.setLeft(Form1Created.left);
    form.setTop(Form1Created.top);
    form.setWidth(Form1Created.width);
    form.setHeight(Form1Created.height);
    createControls(createdControls, false);
}

void Form1::placeWindow(const core::ScreenMetrics &screen)
{
    // On the primary screen where it stands, which on a desktop of several monitors
    // need not be its top-left corner.
    core::FormWindow &form = window();
    form.setTop(screen.topPx * screen.tppY);
    form.setLeft(screen.leftPx * screen.tppX);
    form.setWidth(m_state.ScreenW * screen.tppX);
    form.setHeight(m_state.ScreenH * screen.tppY);
}

void Form1::layOutBeforeShow()
{
    core::FormWindow &form = window();
    applyPanels(fullScreenLayout(form.width(), form.height(), fixedSizes()));
}

} // namespace views
