#include "qt/qtpicturebox.h"


#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace qt {

// The widget side: holds the kept picture and the size it is shown at.
class PictureSurface : public QWidget {
public:
    explicit PictureSurface(QWidget *parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
    }

    void setPicture(const QImage &image, QSize displaySize)
    {
        m_image = image;
        m_displaySize = image.isNull() ? QSize() : displaySize;
        update();
    }

    const QImage &image() const { return m_image; }
    QSize displaySize() const { return m_displaySize; }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        const QRect pictureRect(QPoint(0, 0), m_displaySize);
        const QRegion exposed = event->region();
        for (const QRect &rect : exposed.subtracted(QRegion(pictureRect)))
            painter.fillRect(rect, Qt::black);
        if (m_image.isNull())
            return;
        const bool exact = m_image.size() == m_displaySize;
        if (!exact)
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const double kx = double(m_image.width()) / m_displaySize.width();
        const double ky = double(m_image.height()) / m_displaySize.height();
        for (const QRect &rect : exposed.intersected(QRegion(pictureRect))) {
            if (exact) {
                painter.drawImage(rect.topLeft(), m_image, rect);
            } else {
                const QRectF from(rect.x() * kx, rect.y() * ky, rect.width() * kx, rect.height() * ky);
                painter.drawImage(QRectF(rect), m_image, from);
            }
        }
    }

private:
    QImage m_image;
    QSize m_displaySize;
};

QtPictureBox::QtPictureBox(QWidget *parent, const core::ScreenMetrics &screen)
    : QtControl<core::PictureBox>(new PictureSurface(parent), screen),
      m_surface(static_cast<PictureSurface *>(widget())),
      m_guard(widget()),
      m_provider(&imaging::directPictureProvider())
{
    watch(&onMouseDown, nullptr, &onMouseMove);
}

QtPictureBox::~QtPictureBox()
{
    // The event forwarder points into this object: the widget must not outlive it.
    delete m_guard.data();
}

void QtPictureBox::setProvider(imaging::PictureProvider *provider, imaging::ReadAheadContext context)
{
    m_provider = provider ? provider : &imaging::directPictureProvider();
    m_context = context;
}

void QtPictureBox::clear()
{
    ++m_request;
    m_shownFile.clear();
    m_surface->setPicture(QImage(), QSize());
}

void QtPictureBox::drawStretched(const core::DecodeBox &picture)
{
    const QSize slot(int(std::max(0LL, core::roundEven(width() / screen().tppX))),
                     int(std::max(0LL, core::roundEven(height() / screen().tppY))));
    requestPicture(picture.source(), slot);
}

void QtPictureBox::setPicture(const core::DecodeBox &picture)
{
    requestPicture(picture.source(), imaging::pictureSize(picture.source()));
}

void QtPictureBox::requestPicture(const imaging::PictureSource &source, QSize displaySize)
{
    clear();
    if (source.isNull() || displaySize.isEmpty())
        return;
    const unsigned request = m_request;
    const std::weak_ptr<char> alive = m_alive;
    const std::string file = source.file;
    // The one place a picture is decoded; the provider may answer later.
    imaging::PictureRequest r;
    r.source = source;
    r.size = keptSize(displaySize, imaging::pictureSize(source));
    r.deliver = [this, alive, request, file, displaySize](const QImage &image) {
        if (alive.expired() || request != m_request)
            return;
        showDecoded(image, file, displaySize);
    };
    r.wanted = [this, alive, request] { return !alive.expired() && request == m_request; };
    r.onScreen = [this, alive] { return !alive.expired() && visible(); };
    r.context = m_context;
    m_provider->request(std::move(r));
}

void QtPictureBox::showDecoded(const QImage &image, const std::string &file, QSize displaySize)
{
    if (image.isNull()) {
        m_shownFile.clear();
        m_surface->setPicture(QImage(), QSize());
        return;
    }
    m_shownFile = file;
    m_surface->setPicture(imaging::opaquePicture(image), displaySize);
}

long long QtPictureBox::surfaceBudget() const
{
    // A few screens' worth, and never less than a few small screens.
    const long long screenArea = (long long)screen().widthPx * screen().heightPx;
    return 4 * std::max(screenArea, 1024LL * 768);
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

QImage QtPictureBox::surfaceImage() const
{
    return m_surface->image();
}

QSize QtPictureBox::displaySize() const
{
    return m_surface->displaySize();
}

} // namespace qt
