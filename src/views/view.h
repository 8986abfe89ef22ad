#pragma once

#include "engine/engine.h"
#include "engine/zoom.h"
#include "views/bindings.h"
#include "views/constants.h"
#include "core/environment.h"
#include "core/formwindow.h"
#include "views/host.h"
#include "views/layout.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace settings { class SettingsFile; }

namespace views {

// What the two views have in common: their controls, the browsing engine working on
// them, the load, the hot zones and the drive and folder handling. Form1 and Form3 add
// their window placement and layouts. By concern: wiring.cpp, navigation.cpp,
// panels.cpp, trashing.cpp, commands.cpp.
class View {
public:
    View(engine::ViewKind kind, engine::SharedState &shared, Host &host,
         core::Environment &env, const settings::SettingsFile &settings);
    virtual ~View();

    // Loads the view once: the remembered mode and folder, the window placed on the
    // screen and laid out, the folder listed, then shown.
    void Form_Load();

    void Lapper(core::Para Para) { m_engine->Lapper(Para); }
    engine::ViewState &state() { return m_state; }
    const engine::ViewControls &controls() const { return m_c; }
    core::FormWindow &window() { return *m_window; }
    engine::Engine &browser() { return *m_engine; }
    // The pictures listed and their selection, which the image list shows.
    engine::PictureList &pictures() { return m_engine->pictures(); }
    const engine::PictureList &pictures() const { return m_engine->pictures(); }

    void DriveChanged();
    void FolderChanged();
    void ShowPanels(long long x);

    // What the view switch asks of its source and target.
    std::string selectedImage() const;              // "" when nothing is selected
    void keepShownPicture();                        // the program ends: for the next start
    std::string carriedFolder() const;              // the folder list's selected entry
    bool listPath();                                // the file list on path; false when it cannot
    bool listsPath() const;                         // the file list shows path
    void adoptList(const View &source);             // the source's list and selection, shown
    void pointAt(const std::string &folder);        // drive selector, then folder list
    void rescan();                                  // path listed afresh, no old picture left up

    // Opens a folder, or a picture in its folder, as a drop of that one path does; true
    // when the view then shows that folder (and picture).
    bool openPath(const std::string &path);

protected:
    // What the two loads do differently: where the window goes, and how it is laid out
    // before it shows and once it has shown.
    virtual void placeWindow(const core::ScreenMetrics &screen) = 0;
    virtual void layOutBeforeShow() = 0;
    virtual void layOutAfterShow() {}

    // The window captioned and placed as created, then its controls in their order.
    // Drops on the form's own surface: accepted by the windowed view only.
    void createForm(const FormPlace &place, std::span<const CreatedControl> order, bool formAcceptsDrops);
    void readDisplayMode(bool clearMarksFirst);
    void setSlots();
    FixedSizes fixedSizes() const;
    // Places the panels and the notice and takes the hot-zone edges.
    void applyPanels(const PanelLayout &l);
    // Points the drive selector, folder list and file list at path, falling back to the
    // program's own folder.
    void pointAtPath();

    engine::ViewKind m_kind;
    engine::SharedState &m_shared;
    Host &m_host;
    core::Environment &m_env;
    const settings::SettingsFile &m_settings;
    engine::ViewState m_state;
    engine::ViewControls m_c;
    std::unique_ptr<core::FormWindow> m_window;
    std::unique_ptr<engine::Engine> m_engine;

private:
    // The pieces of createForm after the window, in their order: the controls placed, the
    // engine made over them, then the events of each handed on.
    void addControls(std::span<const CreatedControl> order);
    void createEngine();
    void wireDrops(bool formAcceptsDrops);
    void wireInput();
    void wirePanelControls();
    void wireSlot(core::PictureBox *box);
    // Runs the command the binding table gives an input here and now; false when no
    // binding takes it.
    bool take(const Trigger &trigger, core::Modifiers modifiers, bool repeat = false);
    void wheel(const core::WheelEvent &turn);   // one input per notch
    void run(Command command);
    bool panelControlHasFocus() const;
    // Makes the folder list's current entry path and rescans, unless it is path already.
    void followFolderList();

    // Moves the picture on screen to the trash; its entry goes, and the next one shows.
    void deleteShown();
    // Puts back the most recent picture moved to the trash, and shows it.
    void putBack();
    void tell(const char *notice);

    // The zoom (zooming.cpp): commands that show the picture on screen at another scale,
    // move it, turn it or lock its zoom; false for any other command.
    bool runZoom(Command command);
    bool zoomed() const;
    // The picture on screen zoomed from its fit: its slot then covers the view, its
    // place kept to be given back. False when the slot shows no picture.
    bool beginZoom();
    void showZoom(const engine::ZoomPlace &place);
    // The slot back at its place and fit; the locked zoom to carry to the next picture.
    void endZoom();
    void zoomTo(double scale, engine::Point at);
    void turn(int quarterTurns);
    // The view's input beside the binding table: where the pointer is, and the drag and
    // the loupe that its moves and releases carry on.
    void pointerAt(const core::MouseEvent &e, const core::Control *box);
    void pointerMoved(const core::MouseEvent &e, const core::Control *box);
    void buttonReleased(const core::MouseEvent &e, const core::Control *box);
    engine::Extent viewExtent() const;   // device pixels
    engine::Point viewCentre() const;
    engine::Point pointerOrCentre() const;
    // A command that may show another picture ran: a locked zoom goes on on it.
    void carryLockedZoom();
    void endLoupe();

    struct SlotPlace {
        double left = 0, top = 0, width = 0, height = 0;   // twips
    };
    struct Zooming {
        core::PictureBox *box = nullptr;   // the slot shown zoomed; none: each picture at its fit
        SlotPlace slot;                    // where the display mode placed it
        engine::Extent picture;            // its pixels, upright and turned
        double fit = 1.0;
        engine::ZoomPlace place;
    };
    struct Lock {
        double scale = 1.0;
        engine::Point fraction{0.5, 0.5};   // the picture point at the view's centre
    };
    struct Drag {
        engine::Point from;         // device pixels of the view, at the press
        engine::ZoomPlace place;    // the picture's place then
        bool moved = false;         // further than DragSlop: no click
    };
    struct Loupe {
        engine::ZoomPlace base;     // the view under the loupe, to come back to
        bool wasZoomed = false;
        double scale = 1.0;
    };

    bool m_pointing = false;   // the load is pointing the controls: changes start no scan
    core::Label *m_notice = nullptr;
    Zooming m_zoom;
    std::optional<Lock> m_lock;              // while locked: the zoom a step carries on
    std::optional<engine::Point> m_pointer;  // device pixels of the view, from the last move
    std::optional<Drag> m_drag;
    std::optional<Loupe> m_loupe;
};

} // namespace views
