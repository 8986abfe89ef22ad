#pragma once

#include "platform/qtcontrol.h"

#include <QLabel>

#include <string>

namespace platform {

// A notice drawn straight onto what lies below it, in the highlight-text colour.
class QtLabel : public QtControl<Label> {
public:
    QtLabel(QWidget *parent, const ScreenMetrics &screen, const std::string &caption, double fontPoints);

    QLabel *label() const { return static_cast<QLabel *>(m_widget); }
};

} // namespace platform
