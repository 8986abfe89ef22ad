#pragma once

#include "core/events.h"

#include <QObject>

class QWidget;

namespace qt {

// Sees every key press meant for a window before its focused control does, and hands
// it to the window's key handler; a key the handler consumes goes no further. Lives
// as long as the window, which owns it.
class KeyPreview : public QObject {
public:
    KeyPreview(QWidget *window, const core::KeyHandler &handler);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    const core::KeyHandler &m_handler;
};

} // namespace qt
