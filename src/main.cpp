// The picture viewer: the application object starts the remembered view, then opens
// the path given on the command line as a drop of it would.
#include "app/commandline.h"
#include "app/form2.h"
#include "app/settingslocation.h"
#include "core/texts.h"
#include "engine/firstpicture.h"
#include "qt/exitsignals.h"
#include "settings/preferences.h"
#include "qt/qtbackend.h"
#include "qt/windowsystemconnection.h"
#include "system/memorypages.h"
#include "system/processfolders.h"
#include "system/programexit.h"

#include <QApplication>
#include <QDir>
#include <QIcon>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Every size the build put among the resources; each file tells its own size.
QIcon programIcon()
{
    QIcon icon;
    const QDir icons(QStringLiteral(":/icons"));
    for (const QString &name : icons.entryList(QDir::Files))
        icon.addFile(icons.filePath(name));
    return icon;
}

} // namespace

int main(int argc, char **argv)
{
    os::useOneHeap();
    // Read before the window system starts, so that --help, --version and a wrong
    // option need no display and leave the settings file alone.
    const app::CommandLine line = app::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc),
                                                        os::workingFolder());
    switch (line.action) {
    case app::CommandLine::Action::Help:
        std::fputs(app::helpText().c_str(), stdout);
        return 0;
    case app::CommandLine::Action::Version:
        std::puts(app::versionText().c_str());
        return 0;
    case app::CommandLine::Action::Error:
        std::fprintf(stderr, "%s: unknown option %s\n%s\n", texts::CommandName, line.badOption.c_str(),
                     app::usageLine().c_str());
        return app::UsageError;
    case app::CommandLine::Action::Run:
        break;
    }

    // The command line's choice of formats wins over the preferences file's.
    const settings::PreferencesRead preferences = settings::readPreferences(app::preferencesPath());
    for (const std::string &complaint : preferences.complaints)
        std::fprintf(stderr, "%s: %s\n", texts::CommandName, complaint.c_str());
    const core::FormatChoice formats = line.formats.value_or(preferences.preferences.formats);

    // Qt sees no argument: a path given must never read as one of its own options.
    int qtArgc = 1;
    const std::unique_ptr<QApplication> application = qt::connectToWindowSystem(qtArgc, argv);
    QApplication::setApplicationName(texts::CommandName);
    QGuiApplication::setDesktopFileName(PITORIKA_APP_ID);
    QApplication::setWindowIcon(programIcon());
    // The program ends only through its own exit, which saves the settings first.
    application->setQuitOnLastWindowClosed(false);

    const settings::SettingsFile settingsFile = app::settingsFileFor(line.desktop);
    core::Environment env = qt::systemEnvironment(
        [&settingsFile, &line, formats](const std::string &programFolder, const core::FileSystem &files) {
            return engine::firstPicture(settingsFile, programFolder, files, line.path, formats);
        },
        formats);
    app::Form2 form2(env, settingsFile, os::endProgramNow);
    // A logout or a closed terminal ends the program as its Exit button does.
    const qt::ExitSignals exitSignals([&form2] { form2.exitProgram(); });
    form2.start();
    if (line.path && !form2.openPath(*line.path))
        std::fprintf(stderr, "%s\n", app::notOpenedMessage(env.files(), *line.path, formats).c_str());
    return application->exec();
}
