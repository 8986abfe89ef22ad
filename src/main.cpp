// The picture viewer: the application object starts the remembered view.
#include "app/form2.h"
#include "qt/qtbackend.h"
#include "settings/settingsfile.h"
#include "system/programexit.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The program ends only through its own exit, which saves the settings first.
    app.setQuitOnLastWindowClosed(false);
    core::Environment env = qt::systemEnvironment();
    const settings::SettingsFile settingsFile = settings::SettingsFile::inWorkingDirectory();
    app::Form2 form2(env, settingsFile, os::endProgramNow);
    form2.start();
    return app.exec();
}
