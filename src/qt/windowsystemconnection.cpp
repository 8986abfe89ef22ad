#include "qt/windowsystemconnection.h"

#include "core/texts.h"
#include "qt/waylandframes.h"

#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

namespace qt {

namespace {

// What the toolkit says while it connects; the application object is built on one thread.
QStringList *heldMessages = nullptr;

void holdMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtFatalMsg) {
        heldMessages->append(qFormatLogMessage(type, context, message));
        return;
    }
    std::fprintf(stderr, "%s: no window system could be reached (no Wayland compositor, no X display)\n",
                 texts::CommandName);
    std::_Exit(NoWindowSystem);
}

} // namespace

std::unique_ptr<QApplication> connectToWindowSystem(int &argc, char **argv)
{
    leaveFramesToTheCompositor();
    QStringList held;
    heldMessages = &held;
    const QtMessageHandler previous = qInstallMessageHandler(holdMessage);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
    heldMessages = nullptr;
    for (const QString &message : held)
        std::fprintf(stderr, "%s\n", qPrintable(message));
    return application;
}

} // namespace qt
