#pragma once

#include "views/view.h"

namespace views {

// The windowed view: a resizable window whose panels and display area follow its size.
class Form3 : public View {
public:
    Form3(engine::SharedState &shared, Host &host, core::Environment &env,
          const settings::SettingsFile &settings);

    void Relayout();

protected:
    void placeWindow(const core::ScreenMetrics &screen) override;
    void layOutBeforeShow() override;
    void layOutAfterShow() override;

private:
    // The panels and the display area laid out, the picture not redisplayed.
    void layOutOnly();
};

} // namespace views
