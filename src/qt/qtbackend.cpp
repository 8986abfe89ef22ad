#include "qt/qtbackend.h"

#include "imaging/backgroundpictureprovider.h"
#include "imaging/pictureprovider.h"
#include "qt/qtformwindow.h"
#include "qt/qtpopupmenu.h"
#include "system/mounts.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

namespace qt {

QtBackend::QtBackend(std::shared_ptr<imaging::PictureProvider> pictures)
    : m_pictures(std::move(pictures))
{
}

std::unique_ptr<core::FormWindow> QtBackend::createFormWindow(core::Environment &env,
                                                              core::WindowStyle style)
{
    return std::make_unique<QtFormWindow>(env, style, pictureProvider());
}

std::unique_ptr<core::PopupMenu> QtBackend::createPopupMenu(const std::string &caption)
{
    return std::make_unique<QtPopupMenu>(caption);
}

void QtBackend::yield()
{
    // Posted events first (deferred layouts, updates), then whatever the system has queued,
    // then what handling those posted in turn.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents();
}

imaging::PictureProvider &QtBackend::pictureProvider() const
{
    return m_pictures ? *m_pictures : imaging::directPictureProvider();
}

core::Environment systemEnvironment()
{
    core::ScreenMetrics screen;
    if (const QScreen *primary = QGuiApplication::primaryScreen()) {
        screen.widthPx = primary->geometry().width();
        screen.heightPx = primary->geometry().height();
        if (primary->logicalDotsPerInchX() > 0)
            screen.tppX = 1440.0 / primary->logicalDotsPerInchX();
        if (primary->logicalDotsPerInchY() > 0)
            screen.tppY = 1440.0 / primary->logicalDotsPerInchY();
    }
    // Room for two screens' worth of pictures read ahead.
    const long long cacheBytes = 2LL * 4 * screen.widthPx * screen.heightPx;
    auto pictures = std::make_shared<imaging::BackgroundPictureProvider>(
        imaging::BackgroundPictureProvider::defaultWorkers(), cacheBytes);
    return core::Environment(screen, os::systemDrives(),
                             QCoreApplication::applicationDirPath().toStdString(),
                             std::make_shared<QtBackend>(std::move(pictures)));
}

} // namespace qt
