/*
 * Implements a form as a parentless Qt widget that owns its controls, decode boxes and file lists.
 * It converts twips to Qt's pixels and reports resizing, closing and screen changes to the form's
 * handlers. Surface routes the widget's resize, move, show, minimize and close events back into
 * the form. Widths and heights set here are outer sizes, frame included. The form holds the wanted
 * outer size and applies it again when the frame margins change, until a different size arrives
 * from outside. Mouse, wheel and drop events reach the form's handlers through ControlEvents, as a
 * control's do.
 */
#include "qt/qtformwindow.h"

#include "core/environment.h"
#include "qt/qtbutton.h"
#include "qt/devicepixels.h"
#include "qt/qtcontrol.h"
#include "qt/qtdecodebox.h"
#include "qt/qtdriveselector.h"
#include "system/folderfilelist.h"
#include "qt/qtfolderlist.h"
#include "qt/qtimagelist.h"
#include "qt/keycodes.h"
#include "qt/keypreview.h"
#include "qt/windowplatform.h"
#include "qt/qtlabel.h"
#include "qt/qtpicturebox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include <algorithm>
#include <cmath>

namespace qt {

namespace {

// Narrowest client area of a resizable form, as the usual minimum tracking size of a
// framed window: keeps the display area of a view wider than nothing.
constexpr int MinimumResizableWidthPx = 120;

// A place or size of the window in Qt's coordinates: whole device pixels first.
int toLogical(double twips, double twipsPerPixel, double pixelRatio)
{
    // The device pixel count is rounded by roundEven before the ratio divides it, and int() drops
    // any fraction left: 201 device pixels at ratio 2 give 100.5, kept as 100.
    return int(core::roundEven(devicePixels(twips, twipsPerPixel) / pixelRatio));
}

// The fewest of Qt's pixels that are not less than twips; a quotient a rounding error
// above a whole number is that number.
int toLogicalAtLeast(double twips, double twipsPerPixel, double pixelRatio)
{
    // The 1e-9 absorbs a quotient that comes out 200.0000000001 for an exact 200, so ceil gives
    // 200, not 201. The clamp keeps negative or huge twips inside a valid widget size.
    const double logical = std::ceil(twips / (twipsPerPixel * pixelRatio) - 1e-9);
    return int(std::clamp(logical, 0.0, double(QWIDGETSIZE_MAX)));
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
            // Only entering or leaving the minimized state reports, and it reports even when the
            // outer size is unchanged.
            if ((old ^ windowState()) & Qt::WindowMinimized)
                m_form->reportResize(true);
        }
    }
    void closeEvent(QCloseEvent *event) override
    {
        // The close is accepted at once; anything further is up to onClose.
        event->accept();
        m_form->userClosed();
    }

private:
    QtFormWindow *m_form;
};

QtFormWindow::QtFormWindow(core::Environment &env, core::WindowStyle style,
                           imaging::PictureProvider &pictures, bool followScreen)
    : m_env(env), m_pictures(pictures), m_screen(env.screen()), m_style(style), m_followScreen(followScreen)
{
    Qt::WindowFlags flags = Qt::Window;
    if (style == core::WindowStyle::Borderless)
        flags |= Qt::FramelessWindowHint;
    // The surface has no parent: the form owns it through m_widget and deletes it after everything
    // else.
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
    // The filter is a child of the widget, so it goes when the widget goes.
    w->installEventFilter(new ControlEvents(w, m_screen, &onDrop, &onMouseDown, &onMouseUp, &onMouseMove, &onWheel));
    new KeyPreview(w, onKeyDown);

    // The starting outer size counts as already reported, so the first report comes only with a
    // real change.
    m_reportedOuter = w->frameGeometry().size();
}

QtFormWindow::~QtFormWindow()
{
    // Controls go last-added first, and before the surface, so each control deletes its own widget
    // while the surface still stands.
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
    // A file list has no widget; the form only keeps it alive.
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

core::PictureBox *QtFormWindow::addPictureBox()
{
    auto box = std::make_unique<QtPictureBox>(m_widget.get(), m_screen);
    // Picture boxes and decode boxes share the form's provider and the same context.
    box->setProvider(&m_pictures, m_pictureContext);
    return adopt(std::move(box));
}

core::DecodeBox *QtFormWindow::addDecodeBox()
{
    auto box = std::make_unique<QtDecodeBox>(m_screen);
    box->setProvider(&m_pictures, m_pictureContext);
    m_decodeBoxes.push_back(std::move(box));
    return m_decodeBoxes.back().get();
}

core::Label *QtFormWindow::addLabel(const std::string &caption, double fontPoints)
{
    return adopt(std::make_unique<QtLabel>(m_widget.get(), m_screen, caption, fontPoints));
}

double QtFormWindow::left() const
{
    return toTwips(m_widget->frameGeometry().x(), m_screen.tppX, m_screen.pixelRatio);
}

double QtFormWindow::top() const
{
    return toTwips(m_widget->frameGeometry().y(), m_screen.tppY, m_screen.pixelRatio);
}

double QtFormWindow::width() const
{
    return toTwips(m_widget->frameGeometry().width(), m_screen.tppX, m_screen.pixelRatio);
}

double QtFormWindow::height() const
{
    return toTwips(m_widget->frameGeometry().height(), m_screen.tppY, m_screen.pixelRatio);
}

bool QtFormWindow::placeKnown() const
{
    return m_platform.placeKnown();
}

void QtFormWindow::setLeft(double twips)
{
    // Only the frame's x changes; y is read back, so the top stays where it is.
    m_widget->move(toLogical(twips, m_screen.tppX, m_screen.pixelRatio), m_widget->frameGeometry().y());
}

void QtFormWindow::setTop(double twips)
{
    m_widget->move(m_widget->frameGeometry().x(), toLogical(twips, m_screen.tppY, m_screen.pixelRatio));
}

void QtFormWindow::setWidth(double twips)
{
    // Negative twips come to a width of 0.
    setOuterExtent(Qt::Horizontal, std::max(0, toLogical(twips, m_screen.tppX, m_screen.pixelRatio)));
}

void QtFormWindow::setHeight(double twips)
{
    setOuterExtent(Qt::Vertical, std::max(0, toLogical(twips, m_screen.tppY, m_screen.pixelRatio)));
}

void QtFormWindow::setHeightAtLeast(double twips)
{
    setOuterExtent(Qt::Vertical, toLogicalAtLeast(twips, m_screen.tppY, m_screen.pixelRatio));
}

void QtFormWindow::setOuterExtent(Qt::Orientation side, int logical)
{
    // While a wanted size is held, the other side keeps its wanted value rather than the current
    // frame. So setWidth followed by setHeight, before the frame settles, keeps both.
    if (!m_holdWantedOuter)
        m_wantedOuter = m_widget->frameGeometry().size();
    if (side == Qt::Horizontal)
        m_wantedOuter.setWidth(logical);
    else
        m_wantedOuter.setHeight(logical);
    m_holdWantedOuter = true;
    applyOuterSize();
    reportResize();
}

QMargins QtFormWindow::frameMargins() const
{
    const QRect frame = m_widget->frameGeometry();
    const QRect client = m_widget->geometry();
    // Each margin is how far the frame reaches past the client on that side. QRect's right and
    // bottom both name the last pixel inside, so the two rects are measured alike.
    return QMargins(client.left() - frame.left(), client.top() - frame.top(),
                    frame.right() - client.right(), frame.bottom() - client.bottom());
}

void QtFormWindow::applyOuterSize()
{
    const QMargins margins = frameMargins();
    // Kept so that frameOrSizeChanged can tell when the frame later changes.
    m_marginsUsed = margins;
    // Wanted 800 outer with 8-pixel side margins gives a client 784 wide; margins larger than the
    // wanted size give 0.
    m_widget->resize(std::max(0, m_wantedOuter.width() - margins.left() - margins.right()),
                     std::max(0, m_wantedOuter.height() - margins.top() - margins.bottom()));
}

void QtFormWindow::frameOrSizeChanged()
{
    // Once the hold ends, setOuterExtent starts again from the frame's current size.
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
    // Without always, repeated resize and move events for the same outer size reach onResize once.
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
        // A copy, so the handler may replace onClose while it runs.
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
    // The caption is kept unescaped, so caption() returns the text as it was set.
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
    // Preparing for full screen happens only while the borderless window is hidden.
    if (m_style == core::WindowStyle::Borderless && !m_widget->isVisible())
        m_platform.prepareFullScreen(m_widget.get());
    const bool shown = m_widget->isVisible();
    m_widget->show();
    // The backing store is prepared only when this show made the window visible.
    if (!shown)
        m_platform.prepareBackingStore(m_widget.get());
    m_platform.bringToFront(m_widget.get());
    if (m_followScreen && !m_screenWatch) {
        // The connection is made once, after show(), when the widget has a window handle.
        m_screenWatch = QObject::connect(m_widget->windowHandle(), &QWindow::screenChanged,
                                         m_widget.get(), [this] { followScreen(); });
    }
    // Every show measures the screen again, not only a screenChanged signal.
    if (m_followScreen)
        followScreen();
}

void QtFormWindow::followScreen()
{
    const QScreen *screen = m_widget->screen();
    if (!screen)
        return;
    const core::ScreenMetrics now = measureScreen(*screen);
    // The comparison is exact: any change in ratio or twips per pixel places every control again.
    if (now.pixelRatio == m_screen.pixelRatio && now.tppX == m_screen.tppX && now.tppY == m_screen.tppY)
        return;
    // The new metrics are stored before the controls are placed, so the placing below uses them.
    m_env.setScreen(now);
    // The twips stay as they are; the pixels they come to are placed anew.
    for (const std::unique_ptr<core::Control> &control : m_controls)
        control->setLeft(control->left());
    // The view lays itself out and shows its pictures again, at the new pixels.
    reportResize(true);
}

void QtFormWindow::hide()
{
    m_widget->hide();
}


} // namespace qt
