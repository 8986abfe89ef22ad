#pragma once

#include <functional>

class QWidget;

namespace qt {

// Runs `apply` once, when the widget is first shown, or at once when it shows
// already. For icons from the desktop's icon theme: the first look-up reads the
// theme's index files, some 10 ms a start need not wait for while the panels
// that show them are hidden.
void whenFirstShown(QWidget *widget, std::function<void()> apply);

} // namespace qt
