// The slot ring: showing the selection, stepping, the queue for input that arrives
// while a display is running, and entries that leave the folder or come back to it.
#include "engine/engine.h"

#include <algorithm>
#include <utility>
#include <string>
#include <vector>

namespace engine {

namespace {

// The entries a display will likely be asked for next, nearest first: after a
// step those further on in its direction, after a redisplay both neighbours
// and then the one after the next.
std::vector<int> upcoming(core::Para Para, int index)
{
    switch (Para) {
    case core::Para::Forward:
        return {index + 1, index + 2, index + 3};
    case core::Para::Back:
        return {index - 1, index - 2, index - 3};
    case core::Para::Redisplay:
        break;
    }
    return {index + 1, index - 1, index + 2};
}

int indexOf(const core::ImageList &list, const std::string &name)
{
    for (int i = 0; i < list.count(); ++i) {
        if (list.item(i) == name)
            return i;
    }
    return -1;
}

} // namespace

// Marks a display as running; when it ends, what was queued meanwhile runs. Displays never
// nest: a step or a redisplay asked for while one runs is queued (Lapper, StepList).
class Engine::Display {
public:
    explicit Display(Engine &e) : m_e(e) { m_e.m_running = true; }
    ~Display()
    {
        m_e.runPending();
        m_e.m_running = false;
    }

private:
    Engine &m_e;
};

Engine::Engine(SharedState &shared, ViewState &state, ViewControls controls, ViewPolicy policy,
               const settings::SettingsFile &settings, const core::ScreenMetrics &screen,
               const core::FileSystem &files, core::FormatChoice formats, std::string programFolder,
               std::function<void()> yield)
    : m_shared(shared), m_state(state), m_c(controls), m_policy(std::move(policy)),
      m_settings(settings), m_screen(screen), m_files(files), m_formats(formats),
      m_programFolder(std::move(programFolder)),
      m_yield(std::move(yield))
{
}

void Engine::Lapper(core::Para Para)
{
    if (m_running) {
        // A redisplay asked for meanwhile supersedes the steps queued before it.
        if (Para == core::Para::Redisplay) {
            m_pendingRedisplay = true;
            m_pendingSteps = 0;
        }
        return;
    }
    Display running(*this);
    showSelection(Para);
}

void Engine::StepList(core::MouseButton Button)
{
    if (Button != core::StepForward && Button != core::StepBack)
        return;
    if (m_running) {
        m_pendingSteps += Button == core::StepForward ? 1 : -1;
        return;
    }
    Display running(*this);
    stepOnce(Button);
}

void Engine::stepOnce(core::MouseButton Button)
{
    core::ImageList &list = *m_c.List1;
    if (Button == core::StepForward) {
        if (list.listIndex() < list.count() - 1) {
            list.setListIndex(list.listIndex() + 1);
            showSelection(core::Para::Forward);
        }
    } else if (Button == core::StepBack) {
        if (list.listIndex() > 0) {
            list.setListIndex(list.listIndex() - 1);
            showSelection(core::Para::Back);
        }
    }
}

// Runs what arrived while the display ran: one step as a step, a run of steps as one
// jump shown afresh, and any number of redisplays as one.
void Engine::runPending()
{
    while (m_pendingSteps != 0 || m_pendingRedisplay) {
        const int net = m_pendingSteps;
        const bool redisplay = m_pendingRedisplay;
        m_pendingSteps = 0;
        m_pendingRedisplay = false;
        if (!redisplay && (net == 1 || net == -1)) {
            stepOnce(net == 1 ? core::StepForward : core::StepBack);
            continue;
        }
        core::ImageList &list = *m_c.List1;
        const int from = list.listIndex();
        if (net != 0) {
            const int to = list.count() == 0 ? from : std::clamp(from + net, 0, list.count() - 1);
            if (to == from && !redisplay)
                continue;   // at an end, or in an empty list: a refused step shows nothing
            list.setListIndex(to);
        }
        showSelection(core::Para::Redisplay);
    }
}

void Engine::showSelection(core::Para Para)
{
    core::ImageList &list = *m_c.List1;
    captionSelection();

    if (Para == core::Para::Redisplay) {
        LoadNow(list.item(list.listIndex()));
        loadNeighbour(core::Para::Back);
        loadNeighbour(core::Para::Forward);
    } else {
        m_state.NowPic->setVisible(false);
        if (Para == core::Para::Back)
            TurnBack();
        else
            TurnForward();
        showTurned(Para);
    }

    hintReadAhead(Para);
}

void Engine::showTurned(core::Para towards)
{
    m_state.NowPic->setVisible(true);
    yieldTimes(1);
    loadNeighbour(towards);
}

void Engine::loadNeighbour(core::Para side)
{
    // The index and the count are read afresh: a yield may have changed them.
    const core::ImageList &list = *m_c.List1;
    if (side == core::Para::Back && list.listIndex() > 0)
        LoadPrev(list.item(list.listIndex() - 1));
    else if (side == core::Para::Forward && list.listIndex() < list.count() - 1)
        LoadNext(list.item(list.listIndex() + 1));
}

void Engine::hintReadAhead(core::Para Para)
{
    const core::ImageList &list = *m_c.List1;
    if (!m_state.ListZero && list.listIndex() >= 0) {
        std::vector<std::string> files;
        for (int i : upcoming(Para, list.listIndex())) {
            if (i >= 0 && i < list.count())
                files.push_back(fullName(list.item(i)));
        }
        m_c.Picture2->readAhead(files);
    }
}

void Engine::removeEntry(const std::string &name)
{
    core::ImageList &list = *m_c.List1;
    const int gone = indexOf(list, name);
    if (gone < 0)
        return;
    const bool wasShown = gone == list.listIndex() && !m_running;
    const int selected = list.listIndex();
    list.removeItem(gone);
    if (list.count() == 0) {
        showEmpty();
        return;
    }
    if (!wasShown) {
        // Another entry, or a display running: the selection keeps its picture.
        if (gone < selected)
            list.setListIndex(selected - 1);
        Lapper(core::Para::Redisplay);
        return;
    }

    // The picture after it shows, as a step forward shows it, from the slot that holds
    // it; at the end, the one before it. The other neighbour stays as it is decoded,
    // and the slot of the picture gone takes the new neighbour.
    Display running(*this);
    const bool after = gone < list.count();
    const int now = after ? gone : gone - 1;
    list.setListIndex(now);
    captionSelection();
    core::PictureBox *freed = m_state.NowPic;
    freed->setVisible(false);
    freed->clear();
    std::swap(m_state.NowPic, after ? m_state.NextPic : m_state.PrevPic);
    const core::Para towards = after ? core::Para::Forward : core::Para::Back;
    showTurned(towards);
    hintReadAhead(towards);
}

void Engine::restoreEntry(const std::string &name)
{
    core::ImageList &list = *m_c.List1;
    list.addItem(name);
    const int index = indexOf(list, name);
    if (m_state.ListZero)
        markListed(index);
    else
        list.setListIndex(index);
    Lapper(core::Para::Redisplay);
    m_state.NowPic->setVisible(true);
}

void Engine::TurnForward()
{
    core::PictureBox *aside = m_state.PrevPic;
    m_state.PrevPic = m_state.NowPic;
    m_state.NowPic = m_state.NextPic;
    m_state.NextPic = aside;
}

void Engine::TurnBack()
{
    core::PictureBox *aside = m_state.NextPic;
    m_state.NextPic = m_state.NowPic;
    m_state.NowPic = m_state.PrevPic;
    m_state.PrevPic = aside;
}

void Engine::captionSelection()
{
    const core::ImageList &list = *m_c.List1;
    setCaption(m_shared.EXE_NAME + " " + m_shared.path + " -" + list.item(list.listIndex()) + "-");
}

void Engine::setCaption(const std::string &text)
{
    if (m_policy.setCaption)
        m_policy.setCaption(text);
}

void Engine::yieldTimes(int n)
{
    for (int i = 0; i < n; ++i)
        m_yield();
}

} // namespace engine
