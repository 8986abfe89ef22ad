#pragma once

#include <QApplication>

#include <memory>

namespace qt {

// The exit status of a start that reached no window system.
inline constexpr int NoWindowSystem = 1;

// Builds the application object, which connects to the window system. Where none can be
// reached (no Wayland compositor, no X server), the toolkit would print a page of advice
// and abort: instead one line on stderr says so and the program ends with NoWindowSystem,
// before the settings file is read or written. What the toolkit says on a start that
// succeeds, and later, still reaches stderr, each message once even when two threads
// report the same fault.
std::unique_ptr<QApplication> connectToWindowSystem(int &argc, char **argv);

} // namespace qt
