#pragma once

#include "views/view.h"

namespace views {

// The full-screen view: a borderless window over the whole screen, laid out once.
class Form1 : public View {
public:
    Form1(engine::SharedState &shared, Host &host, core::Environment &env,
          const settings::SettingsFile &settings);


protected:
    void placeWindow(const core::ScreenMetrics &screen) override;
    void layOutBeforeShow() override;
};

} // namespace views
