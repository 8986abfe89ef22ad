#pragma once

#include "views/view.h"

namespace views {

// The windowed view: a resizable window whose panels and display area follow its size.
class Form3 : public View {
public:
    Form3(engine::SharedState &shared, Host &host, core::Environment &env,
          const settings::SettingsFile &settings);

    void Form_Load() override;
    void Relayout();
};

} // namespace views
