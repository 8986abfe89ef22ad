#pragma once

#include "core/events.h"

// The numeric codes the logic passes around, by name. The variables and routines keep
// their own names (HyouziMode, VisibleForm, LoadState, Lapper...); these are their values.

namespace core {

// The display mode, HyouziMode: how a picture is fitted to the view.
enum class DisplayMode {
    A = 0,   // natural size, unless too big for the view: then as B
    B = 1,   // scaled to fit inside the view
    C = 2,   // scaled to cover the view; the arrow keys scroll the overflow
};
inline constexpr DisplayMode AllDisplayModes[] = {DisplayMode::A, DisplayMode::B, DisplayMode::C};

// The view on show, VisibleForm.
enum class FormId {
    None = 0,         // before start-up has chosen
    FullScreen = 1,   // Form1
    Windowed = 3,     // Form3
};

// What Lapper shows: the selection afresh in all three slots, or one step's rotation.
enum class Para {
    Redisplay = 0,
    Back = 1,
    Forward = 2,
};

// What StepList takes: the mouse button whose press steps, left forward, right back.
inline constexpr MouseButton StepForward = MouseButton::Left;
inline constexpr MouseButton StepBack = MouseButton::Right;

// The windowed view's load phase, LoadState.
enum class LoadPhase {
    Normal = 0,       // every resize lays out and redisplays
    LayoutOnly = 1,   // a resize lays out, the pictures wait for the load
    Loading = 2,      // a resize does nothing
};

} // namespace core
