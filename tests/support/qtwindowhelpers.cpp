/*
 * Implements the window-test helpers. A folder tree lives in a temporary folder, and environments
 * pair a drive table with the Qt backend and the real file system. A guard restores the working
 * folder, and synthetic drag and drop sends an enter event and then a drop event at a widget's
 * centre, carrying a payload built from paths or text.
 */
#include "support/qtwindowhelpers.h"

#include "qt/qtbackend.h"
#include "system/systemfilesystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QUrl>

namespace windowtest {

FolderTree::FolderTree() = default;

std::string FolderTree::path(const std::string &relative) const
{
    // canonicalPath resolves links in the temporary location, so these paths compare equal to
    // those the code under test produces; an empty relative gives the root alone.
    const QString root = QDir(m_dir.path()).canonicalPath();
    if (relative.empty())
        return root.toStdString();
    return (root + "/" + QString::fromStdString(relative)).toStdString();
}

bool FolderTree::makeFolder(const std::string &relative)
{
    // mkpath makes missing parents and also returns true when the folder already exists.
    return QDir().mkpath(QString::fromStdString(path(relative)));
}

bool FolderTree::makeFile(const std::string &relative)
{
    QFile file(QString::fromStdString(path(relative)));
    // Opening for writing creates an empty file, or empties an existing one.
    return file.open(QIODevice::WriteOnly);
}

core::Environment environment(std::vector<std::string> roots, double tppX, double tppY,
                              std::shared_ptr<imaging::PictureProvider> pictures)
{
    core::ScreenMetrics screen;
    screen.tppX = tppX;
    screen.tppY = tppY;
    // The program folder is the test binary's own folder.
    return core::Environment(screen, core::DriveTable(std::move(roots)),
                             QCoreApplication::applicationDirPath().toStdString(),
                             std::make_shared<qt::QtBackend>(std::move(pictures)),
                             std::make_shared<os::SystemFileSystem>());
}

WorkingFolder::WorkingFolder(const std::string &folder)
    : m_saved(QDir::currentPath())
{
    // A failed change of folder goes unreported.
    QDir::setCurrent(QString::fromStdString(folder));
}

WorkingFolder::~WorkingFolder()
{
    QDir::setCurrent(m_saved);
}

std::unique_ptr<QMimeData> fileUrls(const std::vector<std::string> &paths)
{
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const std::string &p : paths)
        urls.append(QUrl::fromLocalFile(QString::fromStdString(p)));
    data->setUrls(urls);
    return data;
}

std::unique_ptr<QMimeData> plainText(const QString &text)
{
    auto data = std::make_unique<QMimeData>();
    data->setText(text);
    return data;
}

DropOutcome dragAndDrop(QWidget *target, const QMimeData *data)
{
    DropOutcome outcome;
    const QPoint centre = target->rect().center();
    QDragEnterEvent enter(centre, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    // Enter and drop are recorded apart, and the drop is sent even when enter was refused, so a
    // test can tell which step a widget turned down.
    QCoreApplication::sendEvent(target, &enter);
    outcome.enterAccepted = enter.isAccepted();
    QDropEvent drop(QPointF(centre), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    outcome.dropAccepted = drop.isAccepted();
    return outcome;
}

} // namespace windowtest
