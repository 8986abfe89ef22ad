/*
 * An application-wide filter that records each key release, then passes one press per key to the
 * window's handler. That press is the first delivery within the window, to the focused widget or
 * else the window itself. The handler's answer decides whether the press goes further.
 */
#include "qt/keypreview.h"

#include "qt/keycodes.h"
#include "qt/qtcontrol.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace qt {

KeyPreview::KeyPreview(QWidget *window, const core::KeyHandler &handler)
    : QObject(window), m_window(window), m_handler(handler)
{
    qApp->installEventFilter(this);
}

bool KeyPreview::repeated(const QKeyEvent &press) const
{
    // A timestamp of 0 means none is known, so such a press is never taken for a repeat.
    return press.isAutoRepeat()
           || (press.key() == m_releasedKey && press.timestamp() != 0 && press.timestamp() == m_releasedAt);
}

bool KeyPreview::eventFilter(QObject *watched, QEvent *event)
{
    // Releases in any window are recorded and always passed on.
    if (event->type() == QEvent::KeyRelease) {
        const auto *release = static_cast<QKeyEvent *>(event);
        m_releasedKey = release->key();
        m_releasedAt = release->timestamp();
        return false;
    }
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    QWidget *target = static_cast<QWidget *>(watched);
    // Presses for other windows, or while this window is hidden or has no handler, pass untouched.
    if (target->window() != m_window || !m_window->isVisible() || !m_handler)
        return false;
    // A key the focused control ignores travels on to its parents through the same
    // filter; only its first delivery counts.
    QWidget *first = m_window->focusWidget() ? m_window->focusWidget() : m_window;
    if (target != first)
        return false;
    const auto *press = static_cast<QKeyEvent *>(event);
    core::KeyEvent key;
    key.key = toKey(press->key());
    key.modifiers = toModifiers(press->modifiers());
    key.repeat = repeated(*press);
    const core::KeyHandler handler = m_handler;   // the handler may replace itself
    return handler(key);
}

} // namespace qt
