#include "qt/qtbackend.h"

#include "core/texts.h"
#include "imaging/backgroundpictureprovider.h"
#include "imaging/colour.h"
#include "imaging/pictureprovider.h"
#include "imaging/tunables.h"
#include "qt/devicepixels.h"
#include "qt/qtformwindow.h"
#include "qt/qtpopupmenu.h"
#include "qt/tunables.h"
#include "qt/windowplatform.h"
#include "system/configfolder.h"
#include "system/desktoptrash.h"
#include "system/mounts.h"
#include "system/processfolders.h"
#include "system/systemfilesystem.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

#include <ctime>

namespace qt {

QtBackend::QtBackend(std::shared_ptr<imaging::PictureProvider> pictures, bool followScreens)
    : m_pictures(std::move(pictures)), m_followScreens(followScreens)
{
}

std::unique_ptr<core::FormWindow> QtBackend::createFormWindow(core::Environment &env,
                                                              core::WindowStyle style)
{
    return std::make_unique<QtFormWindow>(env, style, pictureProvider(), m_followScreens);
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

std::optional<core::ScreenMetrics> QtBackend::currentScreen() const
{
    const QScreen *primary = QGuiApplication::primaryScreen();
    if (!m_followScreens || !primary)
        return std::nullopt;
    return measureScreen(*primary);
}

imaging::PictureProvider &QtBackend::pictureProvider() const
{
    return m_pictures ? *m_pictures : imaging::directPictureProvider();
}

core::Environment systemEnvironment(const FirstPicture &firstPicture, core::FormatChoice formats)
{
    core::ScreenMetrics screen;
    if (const QScreen *primary = QGuiApplication::primaryScreen())
        screen = measureScreen(*primary);
    const long long cacheBytes = CachedScreens * imaging::WidePixelBytes * screen.widthPx * screen.heightPx;
    // Pictures come in the monitor's colours when the display says what they are, else in sRGB.
    std::shared_ptr<const imaging::ColourTransforms> colours;
    if (const imaging::IccProfile monitor = windowPlatform().displayProfile(); !monitor.empty())
        colours = std::make_shared<const imaging::ColourTransforms>(monitor);
    const std::string programFolder = os::programFolder();
    // With every format chosen, helpers for the formats beyond the first four start now,
    // before any file is read; they live beside the program.
    imaging::FormatDecoding decoding{formats, nullptr};
    if (formats == core::FormatChoice::All)
        decoding.helpers = std::make_shared<const imaging::HelperDecoder>(
            programFolder + "/" + texts::DecodeHelperName, imaging::HelperTimeout);
    auto pictures = std::make_shared<imaging::BackgroundPictureProvider>(
        imaging::BackgroundPictureProvider::defaultWorkers(), cacheBytes,
        imaging::BackgroundPictureProvider::Decoder(), std::move(colours), std::move(decoding));
    // The picture on screen at exit is kept among the user's cached files.
    if (const std::string cache = os::userCacheFolder(); !cache.empty())
        pictures->keepShownPictureIn(cache + "/" + texts::CommandName);
    auto files = std::make_shared<os::SystemFileSystem>();
    if (firstPicture)
        pictures->prepare(firstPicture(programFolder, *files), QSize(screen.widthPx, screen.heightPx));
    core::Environment env(screen, os::systemDrives(), programFolder,
                          std::make_shared<QtBackend>(std::move(pictures), true), std::move(files));
    env.setFormats(formats);
    env.setTrash(std::make_shared<os::DesktopTrash>(
        os::Trash(os::homeTrashFolder(), os::folderDevice, [] { return std::time(nullptr); })));
    return env;
}

} // namespace qt
