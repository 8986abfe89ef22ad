#pragma once

#include <Qt>

namespace qt {

// Key codes as the key handling knows them: the virtual-key numbers of a US keyboard.
// Punctuation gets the code of the key that types it, so that a typed '%' or '(' never
// reads as an arrow key; what has no such number keeps its Qt code.
int toKeyCode(int key, Qt::KeyboardModifiers modifiers);

} // namespace qt
