#include "views/form1.h"

#include "settings/settingsfile.h"
#include "views/constants.h"

namespace views {

Form1::Form1(engine::SharedState &shared, Host &host, core::Environment &env,
             const settings::SettingsFile &settings)
    : View(engine::ViewKind::FullScreen, shared, host, env, settings)
{
    createForm(Form1Created, Form1Controls, false);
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
