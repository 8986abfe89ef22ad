/*
 * Builds the sandbox that view and application tests share. Drive A and drive B are folders in a
 * temporary tree, and the drive table also lists a "gone" folder that is never made. A settings
 * file sits in the same tree. Helpers fill folders with generated pictures or write raw settings
 * keys encoded as code page 932.
 */
#include "support/viewrig.h"

#include "qt/qtbackend.h"
#include "system/systemfilesystem.h"
#include "settings/cp932.h"
#include "settings/profilefile.h"
#include "core/texts.h"
#include "support/imagefixtures.h"

#include <QString>

namespace viewtest {

std::vector<std::string> entries(const engine::PictureList &list)
{
    std::vector<std::string> out;
    // Names in list order, from index 0 to count() - 1.
    for (int i = 0; i < list.count(); ++i)
        out.push_back(list.name(i));
    return out;
}

Sandbox::Sandbox(double tppX, double tppY)
{
    // Making A/program also makes A; "gone" is never made.
    driveTree.makeFolder("A/program");
    driveTree.makeFolder("B");
    useScreen(1024, 768, tppX, tppY);
    settings = std::make_unique<settings::SettingsFile>(driveTree.path("settings.ini"));
}

void Sandbox::useScreen(int widthPx, int heightPx, double tppX, double tppY)
{
    core::ScreenMetrics screen;
    screen.widthPx = widthPx;
    screen.heightPx = heightPx;
    screen.tppX = tppX;
    screen.tppY = tppY;
    // Each call replaces env and destroys the previous Environment, so views must be built after
    // the last call.
    env = std::make_unique<core::Environment>(
        screen, core::DriveTable({driveA(), driveB(), goneDrive()}), programFolder(),
        std::make_shared<qt::QtBackend>(), std::make_shared<os::SystemFileSystem>());
}

std::string Sandbox::folderWith(const std::string &relative, const std::vector<std::string> &names,
                                int w, int h, QColor colour)
{
    driveTree.makeFolder(relative);
    const std::string folder = driveTree.path(relative);
    for (const std::string &name : names) {
        const QString file = QString::fromStdString(folder + "/" + name);
        // The text after the last dot, lowercased: "A.JPG" gives "jpg" and a picture is written;
        // "notes.txt" gives no format, so an empty file is made.
        const QString suffix = file.section('.', -1).toLower();
        const char *format = suffix == "jpg" ? "jpg" : suffix == "bmp" ? "bmp"
                             : suffix == "gif" ? "gif" : suffix == "ico" ? "ico" : nullptr;
        if (format)
            fixtures::writeImage(file, w, h, colour, format);
        else
            driveTree.makeFile(relative + "/" + name);
    }
    return folder;
}

void Sandbox::store(const char *key, const std::string &value)
{
    settings::ProfileFile file(settings->filePath());
    // Section and key are expected to convert; a value that cannot be converted is stored as its
    // UTF-8 bytes.
    file.writeString(*settings::utf8ToCp932(texts::Section), *settings::utf8ToCp932(key),
                     settings::utf8ToCp932(value).value_or(value));
}

} // namespace viewtest
