// The Delete key and its undo: the picture on screen goes to the desktop's trash and
// comes back from it; the list follows the folder.
#include "views/view.h"

#include "core/folderpath.h"
#include "core/texts.h"

namespace views {

namespace {

const char *moveNotice(core::TrashRefusal refusal)
{
    switch (refusal) {
    case core::TrashRefusal::NoTrash: return texts::NotMovedNoTrash;
    case core::TrashRefusal::NotPermitted: return texts::NotMovedNotPermitted;
    case core::TrashRefusal::Gone: return texts::NotMovedGone;
    case core::TrashRefusal::AlreadyInTrash: return texts::NotMovedInTrash;
    default: return texts::NotMovedFailed;
    }
}

const char *putBackNotice(core::TrashRefusal refusal)
{
    switch (refusal) {
    case core::TrashRefusal::NameTaken: return texts::NotPutBackTaken;
    case core::TrashRefusal::Gone: return texts::NotPutBackGone;
    case core::TrashRefusal::NotInTrash: return texts::NotPutBackNotInTrash;
    case core::TrashRefusal::NotTheSame: return texts::NotPutBackNotTheSame;
    case core::TrashRefusal::NotPermitted: return texts::NotPutBackNotPermitted;
    case core::TrashRefusal::NothingToPutBack: return texts::NothingToPutBack;
    default: return texts::NotPutBackFailed;
    }
}

} // namespace

void View::deleteShown()
{
    // The picture on screen now, never one that a step queued meanwhile brings up later.
    const std::string shown = m_state.NowPic ? m_state.NowPic->shownFile() : std::string();
    if (m_state.ListZero || shown.empty())
        return;
    const core::TrashOutcome moved = m_env.trash().moveToTrash(shown);
    if (!moved.done()) {
        tell(moveNotice(moved.refusal));
        return;
    }
    if (core::folderPart(shown) == m_shared.path)
        m_engine->removeEntry(core::namePart(shown));
}

void View::putBack()
{
    const core::TrashOutcome back = m_env.trash().putBack();
    if (!back.done()) {
        tell(putBackNotice(back.refusal));
        return;
    }
    if (core::folderPart(back.path) == m_shared.path)
        m_engine->restoreEntry(core::namePart(back.path));
    else
        openPath(back.path);   // its folder opens, as a drop of the picture opens it
}

void View::tell(const char *notice)
{
    m_notice->setCaption(notice);
    m_notice->setVisible(true);
}

} // namespace views
