// The zoom of the picture on screen: steps in and out at the pointer, the loupe, panning
// by key and drag, the lock that carries the zoom across steps, and quarter turns.
#include "views/view.h"

#include "core/constants.h"
#include "core/quarterturn.h"
#include "core/texts.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace views {

namespace {

std::string percentOf(double scale)
{
    // Example: 1.5 gives "150 %"; lround rounds halves away from zero.
    return std::to_string(std::lround(scale * 100)) + " %";
}

} // namespace

engine::Extent View::viewExtent() const
{
    const engine::Viewport view = m_engine->viewport();
    // The viewport is in twips; dividing by twips per pixel gives device pixels.
    return {view.width / m_env.screen().tppX, view.height / m_env.screen().tppY};
}

engine::Point View::viewCentre() const
{
    const engine::Extent view = viewExtent();
    return {view.width / 2, view.height / 2};
}

engine::Point View::pointerOrCentre() const
{
    const engine::Extent view = viewExtent();
    // The pointer counts only while inside the view; no move yet, or a last move outside, falls
    // back to the centre.
    if (m_pointer && m_pointer->x >= 0 && m_pointer->y >= 0 && m_pointer->x < view.width && m_pointer->y < view.height)
        return *m_pointer;
    return viewCentre();
}

bool View::zoomed() const
{
    // Zoomed only while the recorded slot is still the current one and still reports a zoom, so a
    // step to another slot or a redraw that cleared it ends it.
    return m_zoom.box && m_zoom.box == m_state.NowPic && m_zoom.box->zoomed();
}

bool View::beginZoom()
{
    // Already zoomed: the current place is kept.
    if (zoomed())
        return true;
    endZoom();   // a slot zoomed before and stepped away from since
    core::PictureBox *box = m_state.NowPic;
    // An empty list, no slot or a picture without pixels is refused, with m_zoom.box left null.
    if (m_state.ListZero || !box || box->pictureWidth() <= 0 || box->pictureHeight() <= 0)
        return false;
    const core::ScreenMetrics &screen = m_env.screen();
    m_zoom.box = box;
    // The slot's place is kept in twips so endZoom can put it back.
    m_zoom.slot = {box->left(), box->top(), box->width(), box->height()};
    m_zoom.picture = {double(box->pictureWidth()), double(box->pictureHeight())};
    // The fit is taken for the slot's size in pixels and the first place is the slot's own
    // position, so the first zoomed frame matches what was shown.
    m_zoom.fit = engine::fitScale({box->width() / screen.tppX, box->height() / screen.tppY}, m_zoom.picture);
    const engine::ZoomPlace fitted{m_zoom.fit, box->left() / screen.tppX, box->top() / screen.tppY};
    const engine::Viewport view = m_engine->viewport();
    // Only then is the slot stretched over the whole viewport.
    box->setLeft(0);
    box->setTop(0);
    box->setWidth(view.width);
    box->setHeight(view.height);
    showZoom(fitted);
    return true;
}

void View::showZoom(const engine::ZoomPlace &place)
{
    const engine::Extent view = viewExtent();
    m_zoom.place = engine::bounded(place, m_zoom.picture, view);
    // While locked, each shown place renews the lock, so the next picture takes the latest scale
    // and centre.
    if (m_lock)
        m_lock = Lock{m_zoom.place.scale, engine::centreFraction(m_zoom.place, m_zoom.picture, view)};
    m_zoom.box->setZoom(core::Zoom{m_zoom.place.scale, m_zoom.place.left, m_zoom.place.top,
                                   percentOf(m_zoom.place.scale), m_lock ? texts::ZoomLocked : ""});
}

void View::endZoom()
{
    // The exchange clears m_zoom.box first, so even an early return leaves no zoom recorded.
    core::PictureBox *box = std::exchange(m_zoom.box, nullptr);
    // A slot drawn anew meanwhile was placed anew as well.
    if (!box || !box->zoomed())
        return;
    box->setLeft(m_zoom.slot.left);
    box->setTop(m_zoom.slot.top);
    box->setWidth(m_zoom.slot.width);
    box->setHeight(m_zoom.slot.height);
    box->setZoom(std::nullopt);
}

void View::zoomTo(double scale, engine::Point at)
{
    if (!beginZoom())
        return;
    // Unlocked, reaching the fit scale ends the zoom rather than showing a zoomed frame at fit; a
    // lock keeps it zoomed.
    if (!m_lock && engine::sameScale(scale, m_zoom.fit)) {
        endZoom();
        return;
    }
    showZoom(engine::zoomedAt(m_zoom.place, scale, at, m_zoom.picture, viewExtent()));
}

void View::carryLockedZoom()
{
    if (!m_lock || zoomed())
        return;
    // Copied first, because beginZoom's showZoom of the fitted place overwrites m_lock with the
    // fit scale.
    const Lock lock = *m_lock;
    if (beginZoom())
        showZoom(engine::placedAtFraction(lock.scale, lock.fraction, m_zoom.picture, viewExtent()));
}

void View::turn(int quarterTurns)
{
    const std::string name = selectedImage();
    if (m_state.ListZero || name.empty())
        return;
    int &turns = m_shared.quarterTurns[m_engine->fullName(name)];
    // The turns are kept per full name in the shared state, and wholeTurns brings the sum back
    // into its range.
    turns = core::wholeTurns(turns + quarterTurns);
    // The zoom ends before the redisplay because the turned picture has other extents;
    // carryLockedZoom then applies a locked zoom again.
    endZoom();
    m_engine->Lapper(core::Para::Redisplay);
    carryLockedZoom();
}

void View::endLoupe()
{
    // Needs a loupe to be set, as buttonReleased checks; the loupe is cleared before anything
    // else.
    const Loupe loupe = *std::exchange(m_loupe, std::nullopt);
    if (!zoomed())
        return;
    // A loupe opened over a zoomed view returns to that place; one opened at fit ends the zoom.
    if (loupe.wasZoomed)
        showZoom(loupe.base);
    else
        endZoom();
}

bool View::runZoom(Command command)
{
    const engine::Extent view = viewExtent();
    const auto pan = [&](engine::Arrow arrow) {
        if (zoomed()) {
            // ScrollSpeed is in twips and is turned into pixels with the horizontal factor for
            // both axes.
            const double step = double(m_shared.ScrollSpeed) / m_env.screen().tppX;
            showZoom(engine::panned(m_zoom.place, arrow, step, m_zoom.picture, view));
        }
    };
    switch (command) {
    case Command::ZoomIn:
        // beginZoom first, so m_zoom.place and m_zoom.fit hold the current picture's values before
        // the next scale is computed.
        if (beginZoom())
            zoomTo(engine::zoomedIn(m_zoom.place.scale, m_zoom.fit), pointerOrCentre());
        return true;
    case Command::ZoomOut:
        if (beginZoom())
            zoomTo(engine::zoomedOut(m_zoom.place.scale, m_zoom.fit,
                                     engine::leastScale(m_zoom.fit, m_zoom.picture, view)),
                   pointerOrCentre());
        return true;
    // If the fixed scale equals the fit and nothing is locked, zoomTo ends the zoom instead.
    case Command::Zoom100: zoomTo(1.0, pointerOrCentre()); return true;
    case Command::Zoom200: zoomTo(2.0, pointerOrCentre()); return true;
    case Command::Zoom300: zoomTo(3.0, pointerOrCentre()); return true;
    case Command::ZoomFit:
        // Fit also drops the lock and the loupe, so nothing zooms the next picture again.
        m_lock.reset();
        m_loupe.reset();
        endZoom();
        return true;
    case Command::PanLeft: pan(engine::Arrow::Left); return true;
    case Command::PanUp: pan(engine::Arrow::Up); return true;
    case Command::PanRight: pan(engine::Arrow::Right); return true;
    case Command::PanDown: pan(engine::Arrow::Down); return true;
    case Command::Grab:
        // A grab starts a drag only while zoomed and with a known pointer.
        if (zoomed() && m_pointer)
            m_drag = Drag{*m_pointer, m_zoom.place, false};
        return true;
    case Command::Loupe: {
        // A loupe press while a loupe is up, or before any pointer move, does nothing.
        if (m_loupe || !m_pointer)
            return true;
        const bool wasZoomed = zoomed();
        if (!beginZoom())
            return true;
        const engine::ZoomPlace base = m_zoom.place;
        // Example: base 1.5 gives 3.0, capped at MostZoom; below 1.0 the loupe uses LoupeScale.
        const double scale = base.scale >= 1.0 ? std::min(2 * base.scale, core::MostZoom) : core::LoupeScale;
        m_loupe = Loupe{base, wasZoomed, scale};
        // The picture point under the pointer stays under it at the loupe's scale.
        showZoom(engine::placedUnder(scale, engine::picturePoint(base, *m_pointer), *m_pointer, m_zoom.picture, view));
        return true;
    }
    case Command::Lock:
        // Unlocking keeps the zoom as it is; locking from fit starts a zoom at the fit scale.
        if (m_lock) {
            m_lock.reset();
        } else {
            m_lock = Lock{};
            if (!beginZoom())
                return true;
        }
        // Showing the same place again renews the lock and its marker in the caption.
        if (zoomed())
            showZoom(m_zoom.place);
        return true;
    case Command::TurnClockwise: turn(1); return true;
    case Command::TurnCounterClockwise: turn(-1); return true;
    default: return false;
    }
}

void View::pointerAt(const core::MouseEvent &e, const core::Control *box)
{
    const core::ScreenMetrics &screen = m_env.screen();
    // Box coordinates are shifted by the box's place to the form's twips, then turned into device
    // pixels.
    m_pointer = engine::Point{(e.x + (box ? box->left() : 0.0)) / screen.tppX,
                              (e.y + (box ? box->top() : 0.0)) / screen.tppY};
}

void View::pointerMoved(const core::MouseEvent &e, const core::Control *box)
{
    pointerAt(e, box);
    if (!zoomed())
        return;
    const engine::Extent view = viewExtent();
    if (m_loupe) {
        // The loupe follows the pointer, always worked out from its base place.
        showZoom(engine::placedUnder(m_loupe->scale, engine::picturePoint(m_loupe->base, *m_pointer), *m_pointer,
                                     m_zoom.picture, view));
    } else if (m_drag) {
        const double dx = m_pointer->x - m_drag->from.x;
        const double dy = m_pointer->y - m_drag->from.y;
        // Only past DragSlop does the drag pan, and it stays a drag even if the pointer comes
        // back.
        if (std::hypot(dx, dy) > core::DragSlop)
            m_drag->moved = true;
        if (m_drag->moved)
            showZoom(engine::moved(m_drag->place, dx, dy, m_zoom.picture, view));
    }
}

void View::buttonReleased(const core::MouseEvent &e, const core::Control *box)
{
    pointerAt(e, box);
    // A middle release ends the loupe; a left release ends a drag.
    if (e.button == core::MouseButton::Middle && m_loupe) {
        endLoupe();
    } else if (e.button == core::MouseButton::Left && m_drag) {
        // A press that stayed put is the click that steps, as it does unzoomed.
        const bool click = !std::exchange(m_drag, std::nullopt)->moved;
        if (click)
            run(Command::StepForward);
    }
}

} // namespace views
