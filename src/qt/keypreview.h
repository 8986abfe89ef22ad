#pragma once

#include "core/events.h"

#include <QObject>

class QKeyEvent;
class QWidget;

namespace qt {

// Sees every key press meant for a window before its focused control does, and hands
// it to the window's key handler; a key the handler takes goes no further. Lives
// as long as the window, which owns it.
class KeyPreview : public QObject {
public:
    KeyPreview(QWidget *window, const core::KeyHandler &handler);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Whether a press is the keyboard's repeat of a held key. An X server without
    // detectable repeats sends each repeat as a release and a press of the same moment,
    // which the toolkit tells apart only when both have arrived: the release is kept here.
    bool repeated(const QKeyEvent &press) const;

    QWidget *m_window;
    const core::KeyHandler &m_handler;
    int m_releasedKey = 0;
    quint64 m_releasedAt = 0;   // the window system's timestamp, milliseconds
};

} // namespace qt
