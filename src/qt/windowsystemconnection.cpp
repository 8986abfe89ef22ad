#include "qt/windowsystemconnection.h"

#include "core/texts.h"
#include "qt/waylandframes.h"

#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <mutex>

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

// When the connection breaks, the toolkit's event thread and the window's thread can both
// report it before one of them ends the program: a message just said is not said again.
// The line is printed under the lock, so the thread that ends the program cannot cut it off.
void sayOnce(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    static std::mutex lock;
    static QString *const lastSaid = new QString; // never destroyed: threads may log at exit
    const QString line = qFormatLogMessage(type, context, message);
    const std::lock_guard<std::mutex> held(lock);
    if (line == *lastSaid)
        return;
    *lastSaid = line;
    std::fprintf(stderr, "%s\n", qPrintable(line));
    std::fflush(stderr);
}

} // namespace

std::unique_ptr<QApplication> connectToWindowSystem(int &argc, char **argv)
{
    leaveFramesToTheCompositor();
    QStringList held;
    heldMessages = &held;
    qInstallMessageHandler(holdMessage);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(sayOnce);
    heldMessages = nullptr;
    for (const QString &message : held)
        std::fprintf(stderr, "%s\n", qPrintable(message));
    return application;
}

} // namespace qt
