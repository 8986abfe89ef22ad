// The picture viewer: the application object starts the remembered view.
#include "app/form2.h"
#include "platform/environment.h"
#include "platform/programexit.h"
#include "settings/settingsfile.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The program ends only through its own exit, which saves the settings first.
    app.setQuitOnLastWindowClosed(false);
    platform::Environment env = platform::Environment::fromSystem();
    const settings::SettingsFile settingsFile = settings::SettingsFile::inWorkingDirectory();
    app::Form2 form2(env, settingsFile, platform::endProgramNow);
    form2.start();
    return app.exec();
}
