#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace qt {

// Turns SIGTERM, SIGINT and SIGHUP (a logout, Ctrl+C, a closed terminal) into a call of
// exit from the event loop, where the program's own exit can save the settings. A
// second such signal, while the first waits for the event loop or runs, ends the
// program by the signal's default action: at once, or once a file being written
// is whole (os::ExitSignalHold). A signal the program was started with as ignored
// stays ignored. One at a time; the signals get their previous handling back when
// it goes.
class ExitSignals : public QObject {
public:
    explicit ExitSignals(std::function<void()> exit);
    ~ExitSignals() override;
    ExitSignals(const ExitSignals &) = delete;
    ExitSignals &operator=(const ExitSignals &) = delete;

private:
    void received();

    std::function<void()> m_exit;
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace qt
