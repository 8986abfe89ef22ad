// Building the image list: the first scan of a view and the scan after a change of folder.
#include "engine/engine.h"
#include "engine/imagename.h"
#include "settings/settingsfile.h"
#include "core/texts.h"

namespace engine {

// Returns 0 when the wanted name is empty or is not among the image names, so the first entry
// becomes the selection.
int Engine::addImageNames(const std::string &wanted)
{
    core::FileList &files = *m_c.File1;
    int candidate = 0;
    for (int i = 0; i < files.count(); ++i) {
        const std::string name = files.item(i);
        if (!IsImageName(name))
            continue;
        const int at = m_list.insert(name);
        if (name == wanted)
            candidate = at;
    }
    return candidate;
}

void Engine::markListed(int index)
{
    m_state.ListZero = false;
    m_list.select(index);
    m_c.Label1->setVisible(false);
}

void Engine::showListed(int index)
{
    markListed(index);
    Lapper(core::Para::Redisplay);
}

// copyNames clears the selection, so the source list's selection is applied again through
// markListed.
void Engine::adoptList(const PictureList &from)
{
    m_list.copyNames(from);
    if (m_list.count() == 0)
        showEmpty();
    else
        markListed(from.selected());
    Lapper(core::Para::Redisplay);
}

void Engine::FirstScan()
{
    // The image named in the settings is selected if the folder still has it.
    const int candidate = addImageNames(m_settings.readLastImage());
    if (m_list.count() == 0) {
        showEmpty();
        return;
    }
    showListed(candidate);
    m_state.NowPic->setVisible(true);
}

void Engine::ReScan()
{
    rescanFrom(false);
}

void Engine::pointAtProgramFolder()
{
    m_shared.path = m_programFolder;
    m_c.Dir1->setPath(m_shared.path);
    m_c.File1->setPath(m_shared.path);
    m_c.Drive1->setDrive(m_shared.path);
}

void Engine::openProgramFolder()
{
    // OutFlag makes the change event that pointing the folder controls may raise be swallowed.
    m_state.OutFlag = true;
    pointAtProgramFolder();
    rescanFrom(true);
}

void Engine::rescanFrom(bool afterFallback)
{
    // When the current path cannot be listed, the program's folder is tried once; afterFallback is
    // true on that second pass, which ends the recursion through openProgramFolder.
    if (!m_c.File1->setPath(m_shared.path)) {
        if (afterFallback) {
            // Not even the program's own folder can be listed: stop in the empty state.
            m_list.clear();
            showEmpty();
            return;
        }
        openProgramFolder();
        return;
    }
    // Nothing is wanted, so the first entry is selected.
    listAfresh(std::string());
}

void Engine::listAfresh(const std::string &wanted)
{
    m_c.List1->setVisible(false);
    m_c.Command2->setVisible(false);
    m_list.clear();
    const int candidate = addImageNames(wanted);
    if (m_list.count() == 0) {
        showEmpty();
        return;
    }
    showListed(candidate);
}

void Engine::openFolder(const std::string &folder)
{
    m_shared.path = folder;
    m_state.NowPic->setVisible(false);
    ReScan();
}

void Engine::showEmpty()
{
    // What was queued asked for entries of the list that is gone.
    m_pendingSteps = 0;
    m_pendingRedisplay = false;
    m_state.ListZero = true;
    m_state.NowPic->setVisible(false);
    // The caption names only the folder, since there is no picture.
    setCaption(m_shared.EXE_NAME + " " + m_shared.path);
    m_c.Label1->setVisible(true);
}

} // namespace engine
