/*
 * Maps the toolkit's key codes to the few keys the logic names; every other key becomes Other.
 */
#include "qt/keycodes.h"

#include <Qt>

namespace qt {

core::Key toKey(int key)
{
    switch (key) {
    case Qt::Key_Space: return core::Key::Space;
    case Qt::Key_PageUp: return core::Key::PageUp;
    case Qt::Key_PageDown: return core::Key::PageDown;
    case Qt::Key_End: return core::Key::End;
    case Qt::Key_Home: return core::Key::Home;
    case Qt::Key_Left: return core::Key::Left;
    case Qt::Key_Up: return core::Key::Up;
    case Qt::Key_Right: return core::Key::Right;
    case Qt::Key_Down: return core::Key::Down;
    case Qt::Key_Delete: return core::Key::Delete;
    case Qt::Key_Escape: return core::Key::Escape;
    case Qt::Key_F11: return core::Key::F11;
    // The toolkit reports a letter by one code whether or not Shift is held, so Q and Shift+Q both
    // arrive here. The modifiers are read separately.
    case Qt::Key_Q: return core::Key::Q;
    case Qt::Key_Z: return core::Key::Z;
    case Qt::Key_Plus: return core::Key::Plus;
    // Equal and Plus stay distinct; this file does not merge them.
    case Qt::Key_Equal: return core::Key::Equal;
    case Qt::Key_Minus: return core::Key::Minus;
    // Only the digits 0 to 3 have names here.
    case Qt::Key_0: return core::Key::Digit0;
    case Qt::Key_1: return core::Key::Digit1;
    case Qt::Key_2: return core::Key::Digit2;
    case Qt::Key_3: return core::Key::Digit3;
    case Qt::Key_L: return core::Key::L;
    case Qt::Key_R: return core::Key::R;
    default: return core::Key::Other;
    }
}

} // namespace qt
