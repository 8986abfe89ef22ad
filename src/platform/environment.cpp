/*
 * Gathers the running system's screen, drives and executable folder into an Environment, which the
 * logic then reads in place of the system. fromSystem measures the primary screen and sizes a
 * background picture provider from it. Until a provider is set, pictureProvider falls back to
 * decoding on the calling thread. yield drains posted and queued events.
 */
#include "platform/environment.h"

#include "platform/backgroundpictureprovider.h"
#include "platform/pictureprovider.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

namespace platform {

Environment::Environment(ScreenMetrics screen, DriveTable drives, std::string programFolder)
    : m_screen(screen), m_drives(std::move(drives)), m_programFolder(std::move(programFolder))
{
}

Environment Environment::fromSystem()
{
    ScreenMetrics screen;
    if (const QScreen *primary = QGuiApplication::primaryScreen()) {
        screen.widthPx = primary->geometry().width();
        screen.heightPx = primary->geometry().height();
        // At a logical 96 dots per inch this gives 1440 / 96 = 15 twips per pixel; a reading of
        // zero or less leaves the field as ScreenMetrics starts it.
        if (primary->logicalDotsPerInchX() > 0)
            screen.tppX = 1440.0 / primary->logicalDotsPerInchX();
        if (primary->logicalDotsPerInchY() > 0)
            screen.tppY = 1440.0 / primary->logicalDotsPerInchY();
    }
    Environment env(screen, DriveTable::fromSystem(),
                    QCoreApplication::applicationDirPath().toStdString());
    // Room for two screens' worth of pictures read ahead.
    const long long cacheBytes = 2LL * 4 * screen.widthPx * screen.heightPx;
    // A 1920 by 1080 screen gives 2 × 4 × 2,073,600 = 16,588,800 bytes.
    env.setPictureProvider(std::make_shared<BackgroundPictureProvider>(
        BackgroundPictureProvider::defaultWorkers(), cacheBytes));
    return env;
}

PictureProvider &Environment::pictureProvider() const
{
    return m_pictures ? *m_pictures : directPictureProvider();
}

void Environment::setPictureProvider(std::shared_ptr<PictureProvider> provider)
{
    m_pictures = std::move(provider);
}

void Environment::yield()
{
    // Posted events first (deferred layouts, updates), then whatever the system has queued,
    // then what handling those posted in turn.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents();
}

} // namespace platform
