#include "qt/qtformwindow.h"

#include "core/environment.h"
#include "qt/qtbutton.h"
#include "qt/qtcontrol.h"
#include "qt/qtdecodebox.h"
#include "qt/qtdriveselector.h"
#include "system/folderfilelist.h"
#include "qt/qtfolderlist.h"
#include "qt/qtimagelist.h"
#include "qt/qtlabel.h"
#include "qt/qtpicturebox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPalette>
#include <QWindowStateChangeEvent>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>

namespace qt {

namespace {

// Narrowest client area of a resizable form, as the usual minimum tracking size of a
// framed window: keeps the display area of a view wider than nothing.
constexpr int MinimumResizableWidthPx = 120;

int toPixels(double twips, double twipsPerPixel)
{
    const long long px = core::roundEven(twips / twipsPerPixel);
    return int(std::clamp(px, 0LL, (long long)QWIDGETSIZE_MAX));
}

int toPosition(double twips, double twipsPerPixel)
{
    const long long px = core::roundEven(twips / twipsPerPixel);
    return int(std::clamp(px, -(long long)QWIDGETSIZE_MAX, (long long)QWIDGETSIZE_MAX));
}

// Key codes as the key handling knows them: the virtual-key numbers of a US keyboard.
// Punctuation gets the code of the key that types it, so that a typed '%' or '(' never
// reads as an arrow key; what has no such number keeps its Qt code.
int toKeyCode(int key, Qt::KeyboardModifiers modifiers)
{
    switch (key) {
    case Qt::Key_Space: return core::KeySpace;
    case Qt::Key_Left: return core::KeyLeft;
    case Qt::Key_Up: return core::KeyUp;
    case Qt::Key_Right: return core::KeyRight;
    case Qt::Key_Down: return core::KeyDown;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: case Qt::Key_Backtab: return 9;
    case Qt::Key_Clear: return 12;
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return 27;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Print: return 44;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Meta: return 91;
    case Qt::Key_Menu: return 93;
    case Qt::Key_NumLock: return 144;
    case Qt::Key_ScrollLock: return 145;
    default: break;
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 112 + (key - Qt::Key_F1);
    if (modifiers & Qt::KeypadModifier) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return 96 + (key - Qt::Key_0);
        switch (key) {
        case Qt::Key_Asterisk: return 106;
        case Qt::Key_Plus: return 107;
        case Qt::Key_Minus: return 109;
        case Qt::Key_Period: case Qt::Key_Comma: return 110;
        case Qt::Key_Slash: return 111;
        default: break;
        }
    }
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return key;
    switch (key) {
    case Qt::Key_ParenRight: return '0';
    case Qt::Key_Exclam: return '1';
    case Qt::Key_At: return '2';
    case Qt::Key_NumberSign: return '3';
    case Qt::Key_Dollar: return '4';
    case Qt::Key_Percent: return '5';
    case Qt::Key_AsciiCircum: return '6';
    case Qt::Key_Ampersand: return '7';
    case Qt::Key_Asterisk: return '8';
    case Qt::Key_ParenLeft: return '9';
    case Qt::Key_Semicolon: case Qt::Key_Colon: return 186;
    case Qt::Key_Equal: case Qt::Key_Plus: return 187;
    case Qt::Key_Comma: case Qt::Key_Less: return 188;
    case Qt::Key_Minus: case Qt::Key_Underscore: return 189;
    case Qt::Key_Period: case Qt::Key_Greater: return 190;
    case Qt::Key_Slash: case Qt::Key_Question: return 191;
    case Qt::Key_QuoteLeft: case Qt::Key_AsciiTilde: return 192;
    case Qt::Key_BracketLeft: case Qt::Key_BraceLeft: return 219;
    case Qt::Key_Backslash: case Qt::Key_Bar: return 220;
    case Qt::Key_BracketRight: case Qt::Key_BraceRight: return 221;
    case Qt::Key_Apostrophe: case Qt::Key_QuoteDbl: return 222;
    default: return key;
    }
}

// Asks an X11 window manager to leave the window out of the taskbar and the pager.
// Set on the unmapped window before every showing: a manager drops the state when the
// window is withdrawn, and the window system keeps states it did not set itself.
// Elsewhere (offscreen, another platform) there is no taskbar to leave.
void leaveOutOfTaskbar(QWidget *window)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    // The window system's own xcb library is loaded already; look its calls up there
    // rather than tie every build to it.
    const auto internAtom = reinterpret_cast<decltype(&xcb_intern_atom)>(dlsym(RTLD_DEFAULT, "xcb_intern_atom"));
    const auto internAtomReply = reinterpret_cast<decltype(&xcb_intern_atom_reply)>(dlsym(RTLD_DEFAULT, "xcb_intern_atom_reply"));
    const auto getProperty = reinterpret_cast<decltype(&xcb_get_property)>(dlsym(RTLD_DEFAULT, "xcb_get_property"));
    const auto getPropertyReply = reinterpret_cast<decltype(&xcb_get_property_reply)>(dlsym(RTLD_DEFAULT, "xcb_get_property_reply"));
    const auto getPropertyValue = reinterpret_cast<decltype(&xcb_get_property_value)>(dlsym(RTLD_DEFAULT, "xcb_get_property_value"));
    const auto getPropertyValueLength = reinterpret_cast<decltype(&xcb_get_property_value_length)>(dlsym(RTLD_DEFAULT, "xcb_get_property_value_length"));
    const auto changeProperty = reinterpret_cast<decltype(&xcb_change_property)>(dlsym(RTLD_DEFAULT, "xcb_change_property"));
    const auto flush = reinterpret_cast<decltype(&xcb_flush)>(dlsym(RTLD_DEFAULT, "xcb_flush"));
    if (!internAtom || !internAtomReply || !getProperty || !getPropertyReply || !getPropertyValue
        || !getPropertyValueLength || !changeProperty || !flush)
        return;

    const auto atom = [&](const char *name) -> xcb_atom_t {
        xcb_intern_atom_reply_t *reply = internAtomReply(connection, internAtom(connection, 0, uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return a;
    };
    const xcb_atom_t state = atom("_NET_WM_STATE");
    const xcb_atom_t wanted[] = {atom("_NET_WM_STATE_SKIP_TASKBAR"), atom("_NET_WM_STATE_SKIP_PAGER")};
    if (state == XCB_ATOM_NONE)
        return;

    const auto id = xcb_window_t(window->winId());
    std::vector<xcb_atom_t> states;
    if (xcb_get_property_reply_t *reply = getPropertyReply(connection, getProperty(connection, 0, id, state, XCB_ATOM_ATOM, 0, 1024), nullptr)) {
        if (reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
            const auto *values = static_cast<const xcb_atom_t *>(getPropertyValue(reply));
            states.assign(values, values + getPropertyValueLength(reply) / int(sizeof(xcb_atom_t)));
        }
        free(reply);
    }
    for (xcb_atom_t a : wanted) {
        if (a != XCB_ATOM_NONE && std::find(states.begin(), states.end(), a) == states.end())
            states.push_back(a);
    }
    changeProperty(connection, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32, uint32_t(states.size()), states.data());
    flush(connection);
}

// A window caption shows "[*]" only when written twice.
QString escapedTitle(const std::string &text)
{
    QString title = QString::fromStdString(text);
    title.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
    return title;
}

} // namespace

// The top-level widget: reports size, frame, state and closing to its form.
class QtFormWindow::Surface : public QWidget {
public:
    Surface(QtFormWindow *form, Qt::WindowFlags flags) : QWidget(nullptr, flags), m_form(form) {}

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        m_form->frameOrSizeChanged();
    }
    void moveEvent(QMoveEvent *event) override
    {
        QWidget::moveEvent(event);
        m_form->frameOrSizeChanged();
    }
    void showEvent(QShowEvent *event) override
    {
        QWidget::showEvent(event);
        m_form->frameOrSizeChanged();
    }
    void changeEvent(QEvent *event) override
    {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::WindowStateChange) {
            const auto old = static_cast<QWindowStateChangeEvent *>(event)->oldState();
            if ((old ^ windowState()) & Qt::WindowMinimized)
                m_form->reportResize(true);
        }
    }
    void closeEvent(QCloseEvent *event) override
    {
        event->accept();
        m_form->userClosed();
    }

private:
    QtFormWindow *m_form;
};

// Key preview: sees every key press meant for the form before the focused control does.
class QtFormWindow::KeyPreview : public QObject {
public:
    explicit KeyPreview(QtFormWindow *form) : QObject(form->widget()), m_form(form)
    {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        QWidget *target = static_cast<QWidget *>(watched);
        QWidget *window = m_form->widget();
        if (target->window() != window || !window->isVisible() || !m_form->onKeyDown)
            return false;
        // A key the focused control ignores travels on to its parents through the same
        // filter; only its first delivery counts.
        QWidget *first = window->focusWidget() ? window->focusWidget() : window;
        if (target != first)
            return false;
        const auto *press = static_cast<QKeyEvent *>(event);
        core::KeyEvent key;
        key.keyCode = toKeyCode(press->key(), press->modifiers());
        key.shift = toShiftState(press->modifiers());
        core::KeyHandler handler = m_form->onKeyDown;   // the handler may replace itself
        handler(key);
        return key.keyCode == 0;
    }

private:
    QtFormWindow *m_form;
};

QtFormWindow::QtFormWindow(core::Environment &env, core::WindowStyle style,
                           imaging::PictureProvider &pictures)
    : m_env(env), m_pictures(pictures), m_screen(env.screen()), m_style(style)
{
    Qt::WindowFlags flags = Qt::Window;
    if (style == core::WindowStyle::Borderless)
        flags |= Qt::FramelessWindowHint;
    m_widget = std::make_unique<Surface>(this, flags);
    QWidget *w = m_widget.get();
    if (style == core::WindowStyle::Resizable)
        w->setMinimumWidth(MinimumResizableWidthPx);

    QPalette palette = w->palette();
    palette.setColor(QPalette::Window, Qt::black);
    w->setPalette(palette);
    w->setAutoFillBackground(true);

    w->setMouseTracking(true);
    w->setAcceptDrops(true);
    w->installEventFilter(new ControlEvents(w, m_screen, &onDrop, &onMouseDown, nullptr, &onMouseMove));
    new KeyPreview(this);

    m_reportedOuter = w->frameGeometry().size();
}

QtFormWindow::~QtFormWindow()
{
    while (!m_controls.empty())
        m_controls.pop_back();
    m_decodeBoxes.clear();
    m_fileLists.clear();
    m_widget.reset();
}

template <class T>
T *QtFormWindow::adopt(std::unique_ptr<T> control)
{
    T *raw = control.get();
    // A press or a move over a control is the control's own: it must not reach the form,
    // where it would step through the pictures or show and hide the panels.
    raw->widget()->setAttribute(Qt::WA_NoMousePropagation);
    m_controls.push_back(std::move(control));
    return raw;
}

core::DriveSelector *QtFormWindow::addDriveSelector()
{
    return adopt(std::make_unique<QtDriveSelector>(m_widget.get(), m_env));
}

core::FolderList *QtFormWindow::addFolderList()
{
    return adopt(std::make_unique<QtFolderList>(m_widget.get(), m_env));
}

core::FileList *QtFormWindow::addFileList()
{
    m_fileLists.push_back(std::make_unique<os::FolderFileList>());
    return m_fileLists.back().get();
}

core::ImageList *QtFormWindow::addImageList()
{
    return adopt(std::make_unique<QtImageList>(m_widget.get(), m_screen));
}

core::Button *QtFormWindow::addButton(const std::string &caption, double fontPoints)
{
    return adopt(std::make_unique<QtButton>(m_widget.get(), m_screen, caption, fontPoints));
}

core::PictureBox *QtFormWindow::addPictureBox(bool border)
{
    auto box = std::make_unique<QtPictureBox>(m_widget.get(), m_screen, border);
    box->setProvider(&m_pictures);
    return adopt(std::move(box));
}

core::DecodeBox *QtFormWindow::addDecodeBox()
{
    auto box = std::make_unique<QtDecodeBox>(m_screen);
    box->setProvider(&m_pictures);
    m_decodeBoxes.push_back(std::move(box));
    return m_decodeBoxes.back().get();
}

core::Label *QtFormWindow::addLabel(const std::string &caption, double fontPoints)
{
    return adopt(std::make_unique<QtLabel>(m_widget.get(), m_screen, caption, fontPoints));
}

double QtFormWindow::left() const
{
    return m_widget->frameGeometry().x() * m_screen.tppX;
}

double QtFormWindow::top() const
{
    return m_widget->frameGeometry().y() * m_screen.tppY;
}

double QtFormWindow::width() const
{
    return m_widget->frameGeometry().width() * m_screen.tppX;
}

double QtFormWindow::height() const
{
    return m_widget->frameGeometry().height() * m_screen.tppY;
}

void QtFormWindow::setLeft(double twips)
{
    m_widget->move(toPosition(twips, m_screen.tppX), m_widget->frameGeometry().y());
}

void QtFormWindow::setTop(double twips)
{
    m_widget->move(m_widget->frameGeometry().x(), toPosition(twips, m_screen.tppY));
}

void QtFormWindow::setWidth(double twips)
{
    if (!m_holdWantedOuter)
        m_wantedOuter = m_widget->frameGeometry().size();
    m_wantedOuter.setWidth(toPixels(twips, m_screen.tppX));
    m_holdWantedOuter = true;
    applyOuterSize();
    reportResize();
}

void QtFormWindow::setHeight(double twips)
{
    if (!m_holdWantedOuter)
        m_wantedOuter = m_widget->frameGeometry().size();
    m_wantedOuter.setHeight(toPixels(twips, m_screen.tppY));
    m_holdWantedOuter = true;
    applyOuterSize();
    reportResize();
}

QMargins QtFormWindow::frameMargins() const
{
    const QRect frame = m_widget->frameGeometry();
    const QRect client = m_widget->geometry();
    return QMargins(client.left() - frame.left(), client.top() - frame.top(),
                    frame.right() - client.right(), frame.bottom() - client.bottom());
}

void QtFormWindow::applyOuterSize()
{
    const QMargins margins = frameMargins();
    m_marginsUsed = margins;
    m_widget->resize(std::max(0, m_wantedOuter.width() - margins.left() - margins.right()),
                     std::max(0, m_wantedOuter.height() - margins.top() - margins.bottom()));
}

void QtFormWindow::frameOrSizeChanged()
{
    if (m_holdWantedOuter) {
        if (frameMargins() != m_marginsUsed)
            applyOuterSize();   // the frame arrived or changed: keep the outer size written
        else if (m_widget->frameGeometry().size() != m_wantedOuter)
            m_holdWantedOuter = false;   // the user or the window manager chose another size
    }
    reportResize();
}

void QtFormWindow::reportResize(bool always)
{
    const QSize outer = m_widget->frameGeometry().size();
    if (!always && outer == m_reportedOuter)
        return;
    m_reportedOuter = outer;
    if (onResize) {
        core::Handler handler = onResize;   // the handler may replace itself
        handler();
    }
}

void QtFormWindow::userClosed()
{
    if (onClose) {
        core::Handler handler = onClose;
        handler();
    }
}

std::string QtFormWindow::caption() const
{
    return m_caption;
}

void QtFormWindow::setCaption(const std::string &text)
{
    m_caption = text;
    m_widget->setWindowTitle(escapedTitle(text));
}

bool QtFormWindow::minimized() const
{
    return m_widget->isMinimized();
}

bool QtFormWindow::visible() const
{
    return m_widget->isVisible();
}

void QtFormWindow::show()
{
    if (m_style == core::WindowStyle::Borderless && !m_widget->isVisible())
        leaveOutOfTaskbar(m_widget.get());
    m_widget->show();
    m_widget->raise();
    m_widget->activateWindow();
}

void QtFormWindow::hide()
{
    m_widget->hide();
}


} // namespace qt
