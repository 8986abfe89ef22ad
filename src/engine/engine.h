#pragma once

#include "core/codes.h"
#include "engine/picturelist.h"
#include "engine/scroll.h"
#include "engine/sharedstate.h"
#include "engine/viewpolicy.h"
#include "engine/viewstate.h"
#include "core/events.h"
#include "core/filesystem.h"
#include "core/pictureformat.h"
#include "core/twips.h"

#include <functional>
#include <string>

namespace settings { class SettingsFile; }

namespace engine {

// The browsing routines of one view: scans, slot ring, loaders, scrolling and drops.
// Each view owns one instance; what differs between the views is its ViewPolicy.
class Engine {
public:
    Engine(SharedState &shared, ViewState &state, ViewControls controls, ViewPolicy policy,
           const settings::SettingsFile &settings, const core::ScreenMetrics &screen,
           const core::FileSystem &files, core::FormatChoice formats, std::string programFolder,
           std::function<void()> yield);

    void FirstScan();
    void ReScan();
    void Lapper(core::Para Para);
    // Button: the mouse button whose press steps, core::StepForward or core::StepBack.
    void StepList(core::MouseButton Button);
    // Moves the picture on screen by ScrollSpeed, never past its edges: display mode C
    // covers the view, and the arrow keys bring the overflow into view.
    void Scroll(Arrow arrow);
    void DropOpen(const core::DropPaths &paths);
    // The fallback when a folder cannot be opened: the program's own folder becomes
    // path, the folder list and drive selector follow (flag set first), and it is scanned.
    void openProgramFolder();
    // The same without the flag and the scan: path and the controls on the program's folder.
    void pointAtProgramFolder();
    // Makes folder the current one, lists it afresh and shows its first picture; the
    // picture of the folder left is not kept up meanwhile.
    void openFolder(const std::string &folder);
    // Takes another view's list and its selection, without scanning, and shows it.
    void adoptList(const PictureList &from);

    // The pictures listed, their selection and what the slots hold; the image list shows them.
    PictureList &pictures() { return m_list; }
    const PictureList &pictures() const { return m_list; }

    // The picture of an entry left the folder: the entry goes, and when it was on
    // screen, the next picture shows as a step shows it (the one before, at the end);
    // the last entry gone leaves the empty state.
    void removeEntry(const std::string &name);
    // A picture came back into the folder: its entry takes its place and shows.
    void restoreEntry(const std::string &name);

    // Folder part + separator + name, as the loaders open it.
    std::string fullName(const std::string &name) const;
    // Where pictures are placed, in twips.
    Viewport viewport() const { return m_policy.viewport(); }

private:
    // A step or a redisplay that arrives while one is running is queued, not nested.
    class Display;

    void stepOnce(core::MouseButton Button);
    void showSelection(core::Para Para);
    // A hint for decoding ahead after a display of that kind; it changes nothing shown.
    void hintReadAhead(core::Para Para);
    void runPending();
    void TurnForward();
    void TurnBack();
    // The ring turned towards a side: the new NowPic shows and paints, then the new
    // neighbour on that side is loaded.
    void showTurned(core::Para towards);
    // The picture beside the selection on that side into its slot, when there is one.
    void loadNeighbour(core::Para side);
    void LoadNow(const std::string &name);
    void LoadPrev(const std::string &name);
    void LoadNext(const std::string &name);
    void load(Loader loader, const std::string &name);
    void rescanFrom(bool afterFallback);
    int addImageNames(const std::string &wanted);   // index of wanted, else 0
    // The list made anew from the file list, wanted selected (else the first), shown.
    void listAfresh(const std::string &wanted);
    void markListed(int index);   // a filled list: selection, no notice
    void showListed(int index);
    void showEmpty();
    void setCaption(const std::string &text);
    void captionSelection();   // the product name, the folder and the selected entry
    void yieldTimes(int n);

    SharedState &m_shared;
    ViewState &m_state;
    ViewControls m_c;
    ViewPolicy m_policy;
    const settings::SettingsFile &m_settings;
    const core::ScreenMetrics &m_screen;
    const core::FileSystem &m_files;
    core::FormatChoice m_formats;   // which names are pictures
    std::string m_programFolder;
    std::function<void()> m_yield;
    PictureList m_list;

    bool m_running = false;
    int m_pendingSteps = 0;          // net queued steps: + forward, - back
    bool m_pendingRedisplay = false;
};

} // namespace engine
