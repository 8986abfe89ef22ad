#include "support/viewrig.h"

#include "platform/cp932.h"
#include "platform/profilefile.h"
#include "settings/texts.h"
#include "support/imagefixtures.h"

#include <QString>

namespace viewtest {

std::vector<std::string> entries(const platform::ImageList &list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list.count(); ++i)
        out.push_back(list.item(i));
    return out;
}

Sandbox::Sandbox(double tppX, double tppY)
{
    driveTree.makeFolder("A/program");
    driveTree.makeFolder("B");
    platform::ScreenMetrics screen;
    screen.widthPx = 1024;
    screen.heightPx = 768;
    screen.tppX = tppX;
    screen.tppY = tppY;
    env = std::make_unique<platform::Environment>(
        screen, platform::DriveTable({driveA(), driveB(), goneDrive()}), programFolder());
    settings = std::make_unique<settings::SettingsFile>(driveTree.path("settings.ini"));
}

std::string Sandbox::folderWith(const std::string &relative, const std::vector<std::string> &names,
                                int w, int h, QColor colour)
{
    driveTree.makeFolder(relative);
    const std::string folder = driveTree.path(relative);
    for (const std::string &name : names) {
        const QString file = QString::fromStdString(folder + "/" + name);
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
    platform::ProfileFile file(settings->filePath());
    file.writeString(*platform::utf8ToCp932(texts::Section), *platform::utf8ToCp932(key),
                     platform::utf8ToCp932(value).value_or(value));
}

} // namespace viewtest
