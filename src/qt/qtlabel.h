#pragma once

#include "qt/qtcontrol.h"

#include <QLabel>

#include <string>

namespace qt {

// A notice drawn straight onto what lies below it, in the highlight-text colour.
class QtLabel : public QtControl<core::Label> {
public:
    QtLabel(QWidget *parent, const core::ScreenMetrics &screen, const std::string &caption, double fontPoints);

    void setCaption(const std::string &text) override { label()->setText(QString::fromStdString(text)); }
    QLabel *label() const { return static_cast<QLabel *>(m_widget); }
};

} // namespace qt
