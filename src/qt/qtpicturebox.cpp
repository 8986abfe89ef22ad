#include "qt/qtpicturebox.h"

#include "core/constants.h"
#include "core/folderpath.h"
#include "core/texts.h"
#include "qt/devicepixels.h"
#include "qt/qtbutton.h"
#include "qt/tunables.h"

#include <QMetaObject>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QTimer>
#include <QTransform>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace qt {

// The widget side: holds the kept picture and paints it in device pixels.
class PictureSurface : public QWidget {
public:
    // What the kept picture is to the box.
    enum class Role {
        Shown,     // the picture asked for
        StandIn,   // an earlier one, shown until that comes
        Parked,    // an earlier one, kept in case it may stand in: black for now
    };

    explicit PictureSurface(QWidget *parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
    }

    // The slot's corner in device pixels from the widget's, which sits on Qt's grid.
    void setOffset(QPointF offset)
    {
        if (offset == m_offset)
            return;
        m_offset = offset;
        update();
    }

    // The picture, shown at displaySize device pixels from the slot's corner; null: black.
    void setPicture(const QImage &image, QSize displaySize)
    {
        m_notice.clear();
        m_image = image;
        m_role = Role::Shown;
        m_displaySize = image.isNull() ? QSize() : displaySize;
        m_drawn = QRect(QPoint(0, 0), m_displaySize);
        update();
    }

    // Black, with the notice centred over the slot, as the view centres its own.
    void setNotice(const QString &notice)
    {
        setPicture(QImage(), QSize());
        m_notice = notice;
    }

    void park()
    {
        if (!m_notice.isEmpty()) {
            m_notice.clear();
            update();
        }
        if (m_role == Role::Parked || m_image.isNull())
            return;
        m_role = Role::Parked;
        update();
    }

    // The kept picture stands in at the new size: stretched over it, or kept in
    // shape and centred inside it.
    void standIn(QSize displaySize, bool keepShape)
    {
        if (m_image.isNull() || displaySize.isEmpty())
            return;
        m_role = Role::StandIn;
        m_displaySize = displaySize;
        const QSize shape = keepShape ? m_image.size().scaled(displaySize, Qt::KeepAspectRatio) : displaySize;
        m_drawn = QRect(QPoint((displaySize.width() - shape.width()) / 2, (displaySize.height() - shape.height()) / 2),
                        shape);
        update();
    }

    // A newer picture for the one standing in, stretched over the same place.
    void replaceStandIn(const QImage &image)
    {
        m_image = image;
        m_drawn = QRect(QPoint(0, 0), m_displaySize);
        update();
    }

    // The kept picture, whatever its size, drawn over this rectangle from the slot's corner
    // (in place of its own place); each pixel of a picture of pictureSize a sharp square
    // at 100 % and above. Null: at its own place again.
    void setZoom(const std::optional<QRectF> &drawn, QSize pictureSize = QSize())
    {
        m_zoomed = drawn;
        m_pictureSize = pictureSize;
        if (!drawn)
            setLabel(QString(), QString());
        update();
    }

    // Said at the bottom left: the moment text for ZoomLabelMs, the standing one as long
    // as it is given.
    void setLabel(const QString &moment, const QString &standing)
    {
        if (!moment.isEmpty()) {
            const unsigned shown = ++m_labelShown;
            QTimer::singleShot(core::ZoomLabelMs, this, [this, shown] {
                if (shown == m_labelShown) {
                    m_labelMoment.clear();
                    update();
                }
            });
            m_labelMoment = moment;
        }
        if (moment.isEmpty() && standing.isEmpty())
            m_labelMoment.clear();
        m_labelStanding = standing;
        update();
    }
    QString label() const
    {
        if (m_labelMoment.isEmpty() || m_labelStanding.isEmpty())
            return m_labelMoment + m_labelStanding;
        return m_labelMoment + ' ' + m_labelStanding;
    }

    bool painted() const { return !m_image.isNull() && m_role != Role::Parked; }
    QString notice() const { return m_notice; }
    Role role() const { return m_role; }
    QImage image() const { return painted() ? m_image : QImage(); }
    QSize displaySize() const { return painted() ? m_displaySize : QSize(); }

    std::function<void()> onPainted;   // after each paint of the picture asked for

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        // From here on in device pixels from the slot's corner, which lands on a
        // whole device pixel: the picture is copied one to one at any ratio.
        const QTransform toDevice = painter.deviceTransform();
        const QPointF corner = toDevice.map(QPointF(0, 0)) + m_offset;
        const QPointF origin(std::round(corner.x()), std::round(corner.y()));
        const QTransform fromSlot = QTransform::fromTranslate(origin.x(), origin.y()) * toDevice.inverted();
        const QTransform toSlot = fromSlot.inverted();
        painter.setWorldTransform(fromSlot);

        const QRectF picture = !painted() ? QRectF() : m_zoomed ? *m_zoomed : QRectF(m_drawn);
        // At full size and 100 % or more each picture pixel is a square of device pixels.
        const bool sharp = m_zoomed && m_image.size() == m_pictureSize && picture.width() >= m_image.width();
        for (const QRect &exposed : event->region()) {
            const QRect area = toSlot.mapRect(QRectF(exposed)).toAlignedRect();
            const QRect covered = picture.toAlignedRect().intersected(area);
            const QRect inside = QRectF(picture).intersected(QRectF(area)).toRect();
            for (const QRect &black : QRegion(area).subtracted(QRegion(inside)))
                painter.fillRect(black, Qt::black);
            if (covered.isEmpty())
                continue;
            if (!m_zoomed && m_image.size() == m_drawn.size()) {
                painter.drawImage(covered.topLeft(), m_image, covered.translated(-m_drawn.topLeft()));
            } else if (sharp) {
                drawSharp(painter, covered, picture);
            } else {
                painter.setRenderHint(QPainter::SmoothPixmapTransform);
                const double kx = m_image.width() / picture.width();
                const double ky = m_image.height() / picture.height();
                const QRectF part = QRectF(covered).intersected(picture);
                const QRectF from = part.translated(-picture.topLeft());
                painter.drawImage(part, m_image,
                                  QRectF(from.x() * kx, from.y() * ky, from.width() * kx, from.height() * ky));
                painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
            }
        }
        const QString said = label();
        if (!said.isEmpty()) {
            painter.resetTransform();
            painter.setFont(panelFont(core::NoticePoints));
            const QRect box = painter.fontMetrics().boundingRect(said).adjusted(-LabelMargin, -LabelMargin,
                                                                                LabelMargin, LabelMargin);
            const QRect place(QPoint(LabelMargin, height() - LabelMargin - box.height()), box.size());
            painter.fillRect(place, Qt::black);
            painter.setPen(palette().color(QPalette::HighlightedText));
            painter.drawText(place, Qt::AlignCenter, said);
        }
        if (!m_notice.isEmpty()) {
            painter.resetTransform();
            painter.setFont(panelFont(core::NoticePoints));
            painter.setPen(palette().color(QPalette::HighlightedText));
            painter.drawText(rect(), Qt::AlignCenter | Qt::TextWrapAnywhere, m_notice);
        }
        if (m_role == Role::Shown && !m_image.isNull() && onPainted)
            onPainted();
    }

private:
    // The picture pixels that cover the part, each drawn as a whole square from the
    // picture's corner, so that no square is cut into unequal ones.
    void drawSharp(QPainter &painter, const QRect &part, const QRectF &picture)
    {
        const double s = picture.width() / m_image.width();
        const int x0 = std::max(0, int(std::floor((part.left() - picture.left()) / s)));
        const int y0 = std::max(0, int(std::floor((part.top() - picture.top()) / s)));
        const int x1 = std::min(m_image.width(), int(std::ceil((part.right() + 1 - picture.left()) / s)));
        const int y1 = std::min(m_image.height(), int(std::ceil((part.bottom() + 1 - picture.top()) / s)));
        if (x1 <= x0 || y1 <= y0)
            return;
        painter.save();
        painter.setClipRect(part);
        painter.drawImage(QRectF(picture.left() + x0 * s, picture.top() + y0 * s, (x1 - x0) * s, (y1 - y0) * s),
                          m_image, QRect(x0, y0, x1 - x0, y1 - y0));
        painter.restore();
    }

    // Device pixels around the zoom's label and between it and the view's corner.
    static constexpr int LabelMargin = 6;

    QImage m_image;
    std::optional<QRectF> m_zoomed;   // the picture's place while zoomed
    QSize m_pictureSize;              // its full size then
    QString m_labelMoment;
    QString m_labelStanding;
    unsigned m_labelShown = 0;        // a newer moment text outlasts the older one's timer
    Role m_role = Role::Shown;
    QSize m_displaySize;   // device pixels from the slot's corner
    QRect m_drawn;         // where the picture goes within them
    QPointF m_offset;
    QString m_notice;      // said on black in place of a picture
};

QtPictureBox::QtPictureBox(QWidget *parent, const core::ScreenMetrics &screen)
    : QtControl<core::PictureBox>(new PictureSurface(parent), screen),
      m_surface(static_cast<PictureSurface *>(widget())),
      m_guard(widget()),
      m_provider(&imaging::directPictureProvider())
{
    applyGeometry();
    watch(&onMouseDown, &onMouseUp, &onMouseMove);
    m_surface->onPainted = [this] { m_provider->painted(); };
}

QtPictureBox::~QtPictureBox()
{
    // The event forwarder points into this object: the widget must not outlive it.
    delete m_guard.data();
}

void QtPictureBox::applyGeometry()
{
    const QRect device = deviceRect();
    const double ratio = screen().pixelRatio;
    const QRect covering = coveringLogicalRect(device, ratio);
    widget()->setGeometry(covering);
    m_surface->setOffset(QPointF(device.x() - covering.x() * ratio, device.y() - covering.y() * ratio));
}

void QtPictureBox::setVisible(bool on)
{
    if (!on && visible() && !m_justHidden) {
        // Until the event loop runs, the box still counts as on screen.
        m_justHidden = true;
        QMetaObject::invokeMethod(m_surface, [this] { m_justHidden = false; }, Qt::QueuedConnection);
    }
    if (on && !visible() && !m_justHidden && m_surface->role() == PictureSurface::Role::StandIn
        && m_surfaceFile != m_wantedFile)
        showNothing();   // another picture than its own, and it was away from the screen
    QtControl<core::PictureBox>::setVisible(on);
}

void QtPictureBox::setProvider(imaging::PictureProvider *provider, imaging::ReadAheadContext context)
{
    m_provider = provider ? provider : &imaging::directPictureProvider();
    m_context = context;
}

void QtPictureBox::clear()
{
    endZoom();
    ++m_request;
    m_shownFile.clear();
    m_wantedFile.clear();
    m_waiting.reset();
    // Black, unless a drawing follows that the picture may stand in for.
    m_surface->park();
}

void QtPictureBox::drawStretched(const core::DecodeBox &picture)
{
    requestPicture(picture.source(), deviceRect().size());
}

void QtPictureBox::setPicture(const core::DecodeBox &picture)
{
    requestPicture(picture.source(), imaging::pictureSize(picture.source()));
}

void QtPictureBox::requestPicture(const imaging::PictureSource &source, QSize displaySize)
{
    clear();
    m_source = source;
    m_askedSize = displaySize;
    if (source.isNull() || displaySize.isEmpty()) {
        showNothing();
        return;
    }
    m_wantedFile = source.file;
    if (m_surfaceFile == source.file)
        m_surface->standIn(displaySize, false);
    else if (onScreen())
        m_surface->standIn(displaySize, true);
    else
        showNothing();

    const QSize size = keptSize(displaySize, imaging::pictureSize(source));
    if (m_inFlight && m_inFlight->file == source.file) {
        m_waiting = Waiting{source, size, displaySize, m_request};
        return;
    }
    submit(source, size, displaySize, m_request);
}

void QtPictureBox::submit(const imaging::PictureSource &source, QSize size, QSize displaySize, unsigned request)
{
    const std::weak_ptr<char> alive = m_alive;
    const std::string file = source.file;
    m_inFlight = Flight{request, file};
    // The one place a picture is decoded; the provider may answer later.
    imaging::PictureRequest r;
    r.source = source;
    r.size = size;
    r.deliver = [this, alive, request, file, displaySize](const imaging::DecodedPicture &decoded) {
        if (!alive.expired())
            answered(request, file, decoded, displaySize);
    };
    r.wanted = [this, alive, request] { return !alive.expired() && stillWanted(request); };
    r.onScreen = [this, alive] { return !alive.expired() && visible(); };
    r.context = m_context;
    m_provider->request(std::move(r));
}

bool QtPictureBox::stillWanted(unsigned request)
{
    if (request == m_request)
        return true;
    if (!m_inFlight || m_inFlight->request != request)
        return false;
    // An earlier size of the picture asked for is worth its finish: it stands in.
    if (m_inFlight->file == m_wantedFile)
        return true;
    m_inFlight.reset();   // a no is final: the provider lets it go
    return false;
}

void QtPictureBox::answered(unsigned request, const std::string &file, const imaging::DecodedPicture &decoded,
                            QSize displaySize)
{
    if (m_inFlight && m_inFlight->request == request)
        m_inFlight.reset();
    if (request == m_request) {
        showDecoded(decoded, file, displaySize);
    } else if (!decoded.image.isNull() && file == m_wantedFile && standingIn()) {
        m_surfaceFile = file;
        m_surface->replaceStandIn(decoded.image);
    }
    if (m_waiting && !m_inFlight) {
        const Waiting next = *std::exchange(m_waiting, std::nullopt);
        submit(next.source, next.size, next.displaySize, next.request);
    }
}

void QtPictureBox::showFault(const core::DecodeBox &picture)
{
    showFault(picture.source().file, picture.source().fault);
}

void QtPictureBox::showFault(const std::string &file, core::PictureFault fault)
{
    clear();
    m_source = imaging::PictureSource();
    // The file stays the one on show: it can still go to the trash.
    m_shownFile = file;
    m_shownSize = QSize();
    m_surfaceFile.clear();
    m_surface->setNotice(QString::fromStdString(core::namePart(file)) + '\n'
                         + QString::fromUtf8(texts::pictureFault(fault)));
}

QString QtPictureBox::notice() const
{
    return m_surface->notice();
}

void QtPictureBox::showDecoded(const imaging::DecodedPicture &decoded, const std::string &file, QSize displaySize)
{
    if (decoded.image.isNull()) {
        showFault(file, decoded.fault);
        return;
    }
    const QImage &image = decoded.image;
    m_shownFile = file;
    m_shownSize = image.size();
    m_surfaceFile = file;
    m_surface->setPicture(image, displaySize);
}

void QtPictureBox::keepForNextStart()
{
    // Zoomed, the box holds the picture at another size than the fit; turned, the next
    // start would not know the turn: it shows the picture as the file has it.
    if (!m_shownFile.empty() && !m_zoom && m_source.quarterTurns == 0)
        m_provider->keepForNextStart(m_shownFile, m_shownSize);
}

void QtPictureBox::showNothing()
{
    m_shownFile.clear();
    m_surfaceFile.clear();
    m_surface->setPicture(QImage(), QSize());
}

long long QtPictureBox::surfaceBudget() const
{
    const long long screenArea = (long long)screen().widthPx * screen().heightPx;
    return SurfaceScreens * std::max(screenArea, SmallestScreenPixels);
}

QSize QtPictureBox::keptSize(QSize displaySize, QSize pictureSize) const
{
    const long long budget = surfaceBudget();
    if ((long long)displaySize.width() * displaySize.height() <= budget)
        return displaySize;
    // Beyond the budget: more pixels than the picture has add nothing, and
    // painting scales the exposed part anyway.
    QSize kept(std::min(displaySize.width(), pictureSize.width()),
               std::min(displaySize.height(), pictureSize.height()));
    const double area = double(kept.width()) * kept.height();
    if (area > double(budget)) {
        const double s = std::sqrt(double(budget) / area);
        kept = QSize(std::max(1, int(kept.width() * s)), std::max(1, int(kept.height() * s)));
    }
    return kept;
}

void QtPictureBox::setZoom(const std::optional<core::Zoom> &zoom)
{
    if (!zoom) {
        if (m_zoom)
            requestPicture(m_source, m_askedSize);   // ends the zoom; the full-size picture stands in
        return;
    }
    if (m_source.isNull())
        return;
    const bool rescaled = !m_zoom || m_zoom->scale != zoom->scale;
    m_zoom = zoom;
    // On whole device pixels, so that the squares of 100 % and more fall on them.
    const QRectF drawn(std::round(zoom->left), std::round(zoom->top), m_source.width * zoom->scale,
                       m_source.height * zoom->scale);
    m_surface->setZoom(drawn, imaging::pictureSize(m_source));
    m_surface->setLabel(rescaled ? QString::fromStdString(zoom->percent) : QString(),
                        QString::fromStdString(zoom->standing));
    const QSize wanted = zoomedPictureSize(zoom->scale);
    if (wanted == m_zoomSize)
        return;
    m_zoomSize = wanted;
    ++m_request;
    m_waiting.reset();
    if (m_inFlight && m_inFlight->file == m_source.file) {
        m_waiting = Waiting{m_source, wanted, wanted, m_request};
        return;
    }
    submit(m_source, wanted, wanted, m_request);
}

// At 100 % and above the picture at full size; below, at the zoomed size as long as that
// fits the surface's budget, and at full size, scaled as it paints, beyond it.
QSize QtPictureBox::zoomedPictureSize(double scale) const
{
    const QSize full = imaging::pictureSize(m_source);
    if (scale >= 1.0)
        return full;
    const QSize zoomed(std::max(1, int(std::lround(full.width() * scale))),
                       std::max(1, int(std::lround(full.height() * scale))));
    if ((long long)zoomed.width() * zoomed.height() > surfaceBudget())
        return full;
    return zoomed;
}

void QtPictureBox::endZoom()
{
    if (!m_zoom)
        return;
    m_zoom.reset();
    m_zoomSize = QSize();
    m_surface->setZoom(std::nullopt);
}

QString QtPictureBox::zoomLabel() const
{
    return m_surface->label();
}

QImage QtPictureBox::surfaceImage() const
{
    return m_surface->image();
}

QSize QtPictureBox::displaySize() const
{
    return m_surface->displaySize();
}

bool QtPictureBox::standingIn() const
{
    return m_surface->painted() && m_surface->role() == PictureSurface::Role::StandIn;
}

} // namespace qt
