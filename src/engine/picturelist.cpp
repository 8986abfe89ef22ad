/*
 * Keeps the open folder's image names sorted by the NameOrder it was built with, together with one
 * selected index. Once showIn attaches an ImageList, each edit is passed on to it through
 * namesReset, nameInserted, nameRemoved or selectionChanged; edits made before that reach no
 * widget. Insert and remove shift the selected index so that it keeps naming the same entry.
 */
#include "engine/picturelist.h"

#include <algorithm>
#include <utility>

namespace engine {

PictureList::PictureList(NameOrder order) : m_order(std::move(order)) {}

void PictureList::showIn(core::ImageList &view)
{
    m_view = &view;
    view.showNames(*this);
    view.selectionChanged(m_selected);
    // The widget already shows the user's move: it is not told back.
    view.onSelect = [this](int index) { m_selected = holds(index) ? index : -1; };
}

std::string PictureList::name(int index) const
{
    return holds(index) ? m_names[std::size_t(index)] : std::string();
}

int PictureList::indexOf(const std::string &name) const
{
    const auto at = std::find(m_names.begin(), m_names.end(), name);
    return at == m_names.end() ? -1 : int(at - m_names.begin());
}

PictureList::Window PictureList::window() const
{
    if (m_selected < 0)
        return {};
    // name gives "" for an index outside the list, so at either end the missing neighbour comes
    // back empty: with the selection at 0, prev is "".
    return {name(m_selected - 1), name(m_selected), name(m_selected + 1)};
}

void PictureList::clear()
{
    m_names.clear();
    m_selected = -1;
    if (m_view)
        m_view->namesReset();
}

int PictureList::insert(const std::string &name)
{
    // Names usually arrive in order: appending is the common case.
    auto at = m_names.end();
    // A search is needed only when the new name sorts before the current last one; upper_bound
    // puts it after any equal names, so duplicates keep their arrival order.
    if (!m_names.empty() && m_order(m_names.back(), name) > 0)
        at = std::upper_bound(m_names.begin(), m_names.end(), name,
                              [this](const std::string &a, const std::string &b) { return m_order(a, b) < 0; });
    const int index = int(at - m_names.begin());
    m_names.insert(at, name);
    // An entry placed at or before the selection pushes it down by one. With nothing selected
    // (-1), the selection never moves.
    if (m_selected >= index)
        ++m_selected;
    if (m_view)
        m_view->nameInserted(index);
    return index;
}

void PictureList::remove(int index)
{
    if (!holds(index))
        return;
    m_names.erase(m_names.begin() + index);
    // When the selected entry itself goes, the index stays and now names the entry after it. If
    // that entry was the last, count()-1 moves the selection to the one before, and an emptied
    // list gives -1.
    if (index < m_selected)
        --m_selected;
    else if (m_selected >= count())
        m_selected = count() - 1;
    if (m_view) {
        m_view->nameRemoved(index);
        m_view->selectionChanged(m_selected);
    }
}

void PictureList::select(int index)
{
    m_selected = holds(index) ? index : -1;
    if (m_view)
        m_view->selectionChanged(m_selected);
}

void PictureList::copyNames(const PictureList &from)
{
    m_names = from.m_names;
    m_selected = -1;
    if (m_view)
        m_view->namesReset();
}

} // namespace engine
