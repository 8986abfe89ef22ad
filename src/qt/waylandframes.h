#pragma once

namespace qt {

// Asked before the application object is built. Under a Wayland compositor that draws
// the windows' frames itself (it offers the xdg decoration protocol), the toolkit never
// draws its own, yet at the first window it loads the OpenGL libraries only to learn
// whether it could: a third of a second and some 70 MiB with a software renderer. Where
// the compositor draws the frames, the toolkit is told beforehand that it need not. A
// user's own setting of it is left alone; off Wayland nothing is done.
void leaveFramesToTheCompositor();

} // namespace qt
