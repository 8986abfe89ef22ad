#pragma once

#include "qt/qtcontrol.h"

#include <QFont>
#include <QMetaObject>
#include <QPushButton>

#include <string>

namespace qt {

// The bold face of the panels' texts, at the given size; the face stands in by the
// system's substitute where the requested one is missing.
QFont panelFont(double points);

class QtButton : public QtControl<core::Button> {
public:
    QtButton(QWidget *parent, const core::ScreenMetrics &screen, const std::string &caption, double fontPoints);

    QPushButton *button() const { return static_cast<QPushButton *>(m_widget); }

};

} // namespace qt
