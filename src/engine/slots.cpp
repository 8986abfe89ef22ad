// The slot ring: showing the selection, stepping, and the queue for input that
// arrives while a display is running.
#include "engine/engine.h"

#include <algorithm>
#include <string>
#include <vector>

namespace engine {

namespace {

// The entries a display will likely be asked for next, nearest first: after a
// step those further on in its direction, after a redisplay both neighbours
// and then the one after the next.
std::vector<int> upcoming(int Para, int index)
{
    if (Para == 2)
        return {index + 1, index + 2, index + 3};
    if (Para == 1)
        return {index - 1, index - 2, index - 3};
    return {index + 1, index - 1, index + 2};
}

} // namespace

// Marks a display as running; when the outermost one ends, what was queued meanwhile runs.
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
               std::string programFolder, std::function<void()> yield)
    : m_shared(shared), m_state(state), m_c(controls), m_policy(std::move(policy)),
      m_settings(settings), m_screen(screen), m_programFolder(std::move(programFolder)),
      m_yield(std::move(yield))
{
}

void Engine::Lapper(int Para)
{
    if (m_running) {
        // A redisplay asked for meanwhile supersedes the steps queued before it.
        if (Para == 0) {
            m_pendingRedisplay = true;
            m_pendingSteps = 0;
        }
        return;
    }
    Display running(*this);
    showSelection(Para);
}

void Engine::StepList(int Button)
{
    if (Button != 1 && Button != 2)
        return;
    if (m_running) {
        m_pendingSteps += Button == 1 ? 1 : -1;
        return;
    }
    Display running(*this);
    stepOnce(Button);
}

void Engine::stepOnce(int Button)
{
    core::ImageList &list = *m_c.List1;
    if (Button == 1) {
        if (list.listIndex() < list.count() - 1) {
            list.setListIndex(list.listIndex() + 1);
            showSelection(2);
        }
    } else if (Button == 2) {
        if (list.listIndex() > 0) {
            list.setListIndex(list.listIndex() - 1);
            showSelection(1);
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
            stepOnce(net == 1 ? 1 : 2);
            continue;
        }
        core::ImageList &list = *m_c.List1;
        const int from = list.listIndex();
        if (net != 0 && list.count() > 0) {
            const int to = std::clamp(from + net, 0, list.count() - 1);
            if (to == from && !redisplay)
                continue;   // already at the end: a refused step shows nothing
            list.setListIndex(to);
        }
        showSelection(0);
    }
}

void Engine::showSelection(int Para)
{
    core::ImageList &list = *m_c.List1;
    setCaption(m_shared.EXE_NAME + " " + m_shared.path + " -" + list.item(list.listIndex()) + "-");

    // The index and the count are read afresh at each test: a yield may change them.
    if (Para == 0) {
        LoadNow(list.item(list.listIndex()));
        if (list.listIndex() > 0)
            LoadPrev(list.item(list.listIndex() - 1));
        if (list.listIndex() < list.count() - 1)
            LoadNext(list.item(list.listIndex() + 1));
    } else if (Para == 1) {
        m_state.NowPic->setVisible(false);
        TurnBack();
        m_state.NowPic->setVisible(true);
        yieldTimes(1);
        if (list.listIndex() > 0)
            LoadPrev(list.item(list.listIndex() - 1));
    } else if (Para == 2) {
        m_state.NowPic->setVisible(false);
        TurnForward();
        m_state.NowPic->setVisible(true);
        yieldTimes(1);
        if (list.listIndex() < list.count() - 1)
            LoadNext(list.item(list.listIndex() + 1));
    }

    // A hint for decoding ahead; it changes nothing the slots show.
    if (Para >= 0 && Para <= 2 && m_state.ListZero != 1 && list.listIndex() >= 0) {
        std::vector<std::string> files;
        for (int i : upcoming(Para, list.listIndex())) {
            if (i >= 0 && i < list.count())
                files.push_back(fullName(list.item(i)));
        }
        m_c.Picture2->readAhead(files);
    }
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
