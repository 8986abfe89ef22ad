// Drive and folder handling: the selector and the folder list point at path, and a
// drive that cannot be read puts the previous folder back.
#include "views/view.h"

namespace views {

void View::pointAtPath()
{
    // While the load points the controls, their changes start no scan: the load ends
    // with the controls and path on the remembered folder and the list still empty,
    // whichever drive the selector showed before.
    m_pointing = true;
    const bool opened = m_c.Drive1->setDrive(m_shared.path) && m_c.Dir1->setPath(m_shared.path)
                        && m_c.File1->setPath(m_shared.path);
    if (!opened)
        m_engine->pointAtProgramFolder();
    m_pointing = false;
}

void View::DriveChanged()
{
    if (m_pointing)
        return;
    if (m_state.OutFlag) {
        m_state.OutFlag = false;
        return;
    }
    const std::string remembered = carriedFolder();
    if (m_c.Dir1->setPath(m_c.Drive1->drive())) {
        // A drive's current folder is the one last opened on it. When the folder list
        // shows it already (the recovery below opened a highlighted folder while the
        // flag swallowed its change), opening it raised nothing: follow it here.
        followFolderList();
        return;
    }
    // The drive cannot be read: put the previous folder and drive back.
    m_state.OutFlag = true;
    if (!m_c.Dir1->setPath(remembered) || !m_c.Drive1->setDrive(remembered)) {
        // The remembered folder is gone too: fall back as a scan of a lost folder does.
        m_state.NowPic->setVisible(false);
        m_engine->openProgramFolder();
    }
}

void View::FolderChanged()
{
    if (m_pointing)
        return;
    // Only the windowed view's folder list takes the flag as a signal.
    if (m_kind == engine::ViewKind::Windowed && m_state.OutFlag) {
        m_state.OutFlag = false;
        return;
    }
    followFolderList();
}

void View::followFolderList()
{
    const std::string current = carriedFolder();
    if (current == m_shared.path)
        return;
    m_engine->openFolder(current);
}

std::string View::carriedFolder() const
{
    return m_c.Dir1->list(m_c.Dir1->listIndex());
}

void View::pointAt(const std::string &folder)
{
    m_c.Drive1->setDrive(folder);
    m_c.Dir1->setPath(folder);
}

} // namespace views
