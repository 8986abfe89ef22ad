/*
 * Keeps a QListWidget and a vector of names in step. Each insertion goes to the same index in
 * both, so row i of the widget always shows m_names[i], and item() and count() read only the
 * vector. The selection lives in the widget alone.
 */
#include "platform/qtimagelist.h"

#include "platform/namecompare.h"

#include <QListWidget>

#include <algorithm>

namespace platform {

QtImageList::QtImageList(QWidget *parent, const ScreenMetrics &screen)
    : QtControl<ImageList>(new QListWidget(parent), screen),
      m_list(static_cast<QListWidget *>(widget())),
      m_guard(widget())
{
    m_list->setUniformItemSizes(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setFocusPolicy(Qt::StrongFocus);
    m_list->setCursor(Qt::IBeamCursor);
    m_list->viewport()->setCursor(Qt::IBeamCursor);
    watch(nullptr, &onMouseUp, nullptr, m_list->viewport());
}

QtImageList::~QtImageList()
{
    // The event forwarder points into this object: the widget must not outlive it.
    delete m_guard.data();
}

void QtImageList::clear()
{
    m_names.clear();
    m_list->clear();
}

void QtImageList::addItem(const std::string &name)
{
    // Names usually arrive in order: appending is the common case.
    std::size_t at = m_names.size();
    // A binary search is needed only when the new name sorts before the current last one.
    // upper_bound places it after any names it compares equal to. For example, with [a, c], adding
    // b finds index 1 and gives [a, b, c].
    if (!m_names.empty() && compareNames(m_names.back(), name) > 0)
        at = std::size_t(std::upper_bound(m_names.begin(), m_names.end(), name, NameLess())
                         - m_names.begin());
    m_names.insert(m_names.begin() + std::ptrdiff_t(at), name);
    m_list->insertItem(int(at), QString::fromStdString(name));
}

int QtImageList::listIndex() const
{
    return m_list->currentRow();
}

void QtImageList::setListIndex(int index)
{
    // Both calls are needed: clearing the highlight alone would leave a current row that listIndex
    // would still report.
    if (index < 0 || index >= count()) {
        m_list->clearSelection();
        m_list->setCurrentRow(-1);
        return;
    }
    m_list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    m_list->scrollToItem(m_list->item(index));
}

std::string QtImageList::item(int index) const
{
    if (index < 0 || index >= count())
        return std::string();
    return m_names[std::size_t(index)];
}

} // namespace platform
