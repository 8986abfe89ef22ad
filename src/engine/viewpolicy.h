#pragma once

#include <functional>
#include <string>

namespace engine {

enum class ViewKind { FullScreen, Windowed };

// Width and height in twips of the area an image is fitted and scrolled in.
struct Viewport {
    double width = 0.0;
    double height = 0.0;
};

// What differs between the two views for the browsing routines.
struct ViewPolicy {
    ViewKind kind = ViewKind::Windowed;
    std::function<Viewport()> viewport;
    std::function<void(const std::string &)> setCaption;   // empty: the view shows no caption
};

enum class Loader { Now, Prev, Next };

// How often a loader lets the event loop run after placing its slot.
int loaderYields(ViewKind kind, Loader loader, bool scaled);

} // namespace engine
