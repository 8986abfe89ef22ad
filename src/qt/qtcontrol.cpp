#include "qt/qtcontrol.h"

#include "core/folderpath.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

namespace qt {

core::DropPaths localPaths(const QMimeData *data)
{
    core::DropPaths paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl &url : data->urls()) {
        // Only this machine's files: no host, or the host naming this machine. A folder's
        // URL may end in a separator; paths are compared as the folder list writes them.
        const QString host = url.host();
        if (!url.isLocalFile() || !(host.isEmpty() || host.compare("localhost", Qt::CaseInsensitive) == 0))
            continue;
        // The name's bytes as the URL encodes them: decoded to text, a name that is
        // not UTF-8 would come out another.
        const QByteArray path = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
        paths.push_back(core::cleanPath(std::string_view(path.constData(), std::size_t(path.size()))));
    }
    return paths;
}

core::Modifiers toModifiers(Qt::KeyboardModifiers modifiers)
{
    core::Modifiers held = core::Modifiers::None;
    if (modifiers & Qt::ShiftModifier)
        held = held | core::Modifiers::Shift;
    if (modifiers & Qt::ControlModifier)
        held = held | core::Modifiers::Ctrl;
    if (modifiers & Qt::AltModifier)
        held = held | core::Modifiers::Alt;
    return held;
}

static core::MouseButton toButton(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return core::MouseButton::Left;
    case Qt::RightButton: return core::MouseButton::Right;
    case Qt::MiddleButton: return core::MouseButton::Middle;
    default: return core::MouseButton::None;
    }
}

core::MouseEvent toMouseEvent(const QMouseEvent *event, const core::ScreenMetrics &screen)
{
    core::MouseEvent m;
    m.button = toButton(event->button());
    m.modifiers = toModifiers(event->modifiers());
    m.x = toTwips(event->position().x(), screen.tppX, screen.pixelRatio);
    m.y = toTwips(event->position().y(), screen.tppY, screen.pixelRatio);
    return m;
}

ControlEvents::ControlEvents(QWidget *widget, const core::ScreenMetrics &screen, core::DropHandler *onDrop,
                             core::MouseHandler *onMouseDown, core::MouseHandler *onMouseUp,
                             core::MouseHandler *onMouseMove, core::WheelHandler *onWheel)
    : QObject(widget), m_screen(screen), m_onDrop(onDrop), m_onMouseDown(onMouseDown),
      m_onMouseUp(onMouseUp), m_onMouseMove(onMouseMove), m_onWheel(onWheel)
{
}

bool ControlEvents::wheel(QWheelEvent *event)
{
    if (!*m_onWheel)
        return false;   // the widget scrolls itself
    // A notch of an ordinary wheel turns 15 degrees, reported in eighths of a degree.
    constexpr int EighthsPerNotch = 15 * 8;
    const int turned = event->angleDelta().y();
    if ((turned > 0 && m_wheelTurned < 0) || (turned < 0 && m_wheelTurned > 0))
        m_wheelTurned = 0;   // turned back: what was left over the other way is dropped
    m_wheelTurned += turned;
    core::WheelEvent turn;
    turn.notches = m_wheelTurned / EighthsPerNotch;
    turn.modifiers = toModifiers(event->modifiers());
    m_wheelTurned %= EighthsPerNotch;
    event->accept();
    if (turn.notches != 0) {
        core::WheelHandler handler = *m_onWheel;   // the handler may replace itself
        handler(turn);
    }
    return true;
}

void ControlEvents::mouse(const core::MouseHandler *handler, const QMouseEvent *event) const
{
    if (handler && *handler) {
        const core::MouseHandler call = *handler;
        call(toMouseEvent(event, m_screen));
    }
}

bool ControlEvents::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter: {
        auto *drag = static_cast<QDragEnterEvent *>(event);
        // A control without a drop handler, or a drag without local paths, is refused.
        if (*m_onDrop && !localPaths(drag->mimeData()).empty())
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    case QEvent::DragMove:
        if (*m_onDrop)
            static_cast<QDragMoveEvent *>(event)->acceptProposedAction();
        return *m_onDrop ? true : false;
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        if (!*m_onDrop)
            return false;
        const core::DropPaths paths = localPaths(drop->mimeData());
        drop->acceptProposedAction();
        if (!paths.empty()) {
            core::DropHandler handler = *m_onDrop;   // the handler may replace itself
            handler(paths);
        }
        return true;
    }
    case QEvent::MouseButtonPress:
        mouse(m_onMouseDown, static_cast<QMouseEvent *>(event));
        break;
    case QEvent::MouseButtonRelease:
        mouse(m_onMouseUp, static_cast<QMouseEvent *>(event));
        break;
    case QEvent::MouseMove:
        mouse(m_onMouseMove, static_cast<QMouseEvent *>(event));
        break;
    case QEvent::Wheel:
        return wheel(static_cast<QWheelEvent *>(event));
    default:
        break;
    }
    Q_UNUSED(watched);
    return false;
}

} // namespace qt
