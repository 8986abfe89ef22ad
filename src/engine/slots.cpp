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
               const core::FileSystem &files, std::string programFolder, std::function<void()> yield)
    : m_shared(shared), m_state(state), m_c(controls), m_policy(std::move(policy)),
      m_settings(settings), m_screen(screen), m_files(files), m_programFolder(std::move(programFolder)),
      m_yield(std::move(yield)),
      m_list([&files](const std::string &a, const std::string &b) { return files.compareNames(a, b); })
{
    if (m_c.List1)
        m_list.showIn(*m_c.List1);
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
    const int at = m_list.selected();
    if (Button == core::StepForward) {
        if (at < m_list.count() - 1) {
            m_list.select(at + 1);
            showSelection(core::Para::Forward);
        }
    } else if (Button == core::StepBack) {
        if (at > 0) {
            m_list.select(at - 1);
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
        const int from = m_list.selected();
        if (net != 0) {
            const int to = m_list.count() == 0 ? from : std::clamp(from + net, 0, m_list.count() - 1);
            if (to == from && !redisplay)
                continue;   // at an end, or in an empty list: a refused step shows nothing
            m_list.select(to);
        }
        showSelection(core::Para::Redisplay);
    }
}

void Engine::showSelection(core::Para Para)
{
    captionSelection();

    if (Para == core::Para::Redisplay) {
        LoadNow(m_list.window().now);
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
    // The window is read afresh: a yield may have changed the list or its selection.
    const PictureList::Window window = m_list.window();
    if (side == core::Para::Back && !window.prev.empty())
        LoadPrev(window.prev);
    else if (side == core::Para::Forward && !window.next.empty())
        LoadNext(window.next);
}

void Engine::hintReadAhead(core::Para Para)
{
    if (!m_state.ListZero && m_list.selected() >= 0) {
        std::vector<std::string> files;
        for (int i : upcoming(Para, m_list.selected())) {
            if (i >= 0 && i < m_list.count())
                files.push_back(fullName(m_list.name(i)));
        }
        m_c.Picture2->readAhead(files);
    }
}

void Engine::removeEntry(const std::string &name)
{
    const int gone = m_list.indexOf(name);
    if (gone < 0)
        return;
    const bool wasShown = gone == m_list.selected() && !m_running;
    m_list.remove(gone);
    if (m_list.count() == 0) {
        showEmpty();
        return;
    }
    if (!wasShown) {
        // Another entry, or a display running: the selection keeps its picture.
        Lapper(core::Para::Redisplay);
        return;
    }

    // The selection went on to the picture after it, which shows as a step forward
    // shows it, from the slot that holds it; at the end, to the one before it. The
    // other neighbour stays as it is decoded, and the slot of the picture gone takes
    // the new neighbour.
    Display running(*this);
    const bool after = gone < m_list.count();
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
    const int index = m_list.insert(name);
    if (m_state.ListZero)
        markListed(index);
    else
        m_list.select(index);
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
    setCaption(m_shared.EXE_NAME + " " + m_shared.path + " -" + m_list.window().now + "-");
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
