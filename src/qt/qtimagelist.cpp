#include "qt/qtimagelist.h"

#include "system/namecompare.h"

#include <QEvent>
#include <QListWidget>
#include <QMouseEvent>

#include <algorithm>
#include <utility>

namespace qt {

namespace {

// Up to this many entries the widget is filled at once, shown or not, so that it
// follows every selection; that costs well under a millisecond. Beyond, a
// hidden list's widget waits for the showing (tens of milliseconds for tens of
// thousands of entries, which a first picture need not wait for).
constexpr std::size_t EagerEntries = 1000;

} // namespace

// Tells the list when its widget is shown.
class QtImageList::ShowWatch : public QObject {
public:
    ShowWatch(QtImageList *list, QObject *parent) : QObject(parent), m_list(list) {}

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            m_list->shown();
        return false;
    }

private:
    QtImageList *m_list;
};

// The right button opens the menu on its release and must leave the selection alone:
// the list widget would select the entry under the pointer on the press.
class QtImageList::RightButtonGuard : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject *, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        return (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
            && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton;
    }
};

QtImageList::QtImageList(QWidget *parent, const core::ScreenMetrics &screen)
    : QtControl<core::ImageList>(new QListWidget(parent), screen),
      m_list(static_cast<QListWidget *>(widget())),
      m_guard(widget())
{
    m_list->setUniformItemSizes(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setFocusPolicy(Qt::StrongFocus);
    m_list->setCursor(Qt::IBeamCursor);
    m_list->viewport()->setCursor(Qt::IBeamCursor);
    watch(nullptr, &onMouseUp, nullptr, m_list->viewport());
    m_list->viewport()->installEventFilter(new RightButtonGuard(m_list));
    m_list->installEventFilter(new ShowWatch(this, m_list));
}

QtImageList::~QtImageList()
{
    // The event forwarder points into this object: the widget must not outlive it.
    delete m_guard.data();
}

void QtImageList::clear()
{
    m_names.clear();
    m_mirrored = 0;
    m_selectionWaits = false;
    m_scrollOnShow = false;
    m_list->clear();
}

void QtImageList::addItem(const std::string &name)
{
    // Names usually arrive in order: appending is the common case.
    std::size_t at = m_names.size();
    if (!m_names.empty() && os::compareNames(m_names.back(), name) > 0)
        at = std::size_t(std::upper_bound(m_names.begin(), m_names.end(), name, os::NameLess())
                         - m_names.begin());
    m_names.insert(m_names.begin() + std::ptrdiff_t(at), name);
    if (at < m_mirrored) {
        m_list->insertItem(int(at), QString::fromStdString(name));
        ++m_mirrored;
    } else {
        mirrorSoon();
    }
    if (m_selectionWaits && m_waitingIndex >= int(at))
        ++m_waitingIndex;   // the selected entry moves down, as the widget's would
}

void QtImageList::mirrorSoon()
{
    if (m_mirrorQueued)
        return;
    m_mirrorQueued = true;
    QMetaObject::invokeMethod(m_list, [this] {
        m_mirrorQueued = false;
        // A big hidden list is filled when it is shown.
        if (m_list->isVisible() || m_names.size() <= EagerEntries)
            mirror();
    }, Qt::QueuedConnection);
}

void QtImageList::mirror() const
{
    if (m_mirrored < m_names.size()) {
        QStringList rest;
        rest.reserve(qsizetype(m_names.size() - m_mirrored));
        for (std::size_t i = m_mirrored; i < m_names.size(); ++i)
            rest << QString::fromStdString(m_names[i]);
        m_list->addItems(rest);
        m_mirrored = m_names.size();
    }
    if (m_selectionWaits) {
        m_selectionWaits = false;
        select(m_waitingIndex);
    }
}

void QtImageList::shown()
{
    if (!m_scrollOnShow && m_mirrored == m_names.size() && !m_selectionWaits)
        return;
    // Not inside the showing: the window goes up first.
    QMetaObject::invokeMethod(m_list, [this] {
        if (!m_list->isVisible())
            return;
        mirror();   // a selection that waited is made now, and scrolls to itself
        if (!std::exchange(m_scrollOnShow, false))
            return;
        if (QListWidgetItem *current = m_list->currentItem())
            m_list->scrollToItem(current);
    }, Qt::QueuedConnection);
}

QListWidget *QtImageList::listWidget() const
{
    mirror();
    return m_list;
}

int QtImageList::listIndex() const
{
    return m_selectionWaits ? m_waitingIndex : m_list->currentRow();
}

void QtImageList::setListIndex(int index)
{
    if (m_mirrored < m_names.size()) {
        // The entries are not in the widget yet: it is told with them.
        m_selectionWaits = true;
        m_waitingIndex = index < 0 || index >= count() ? -1 : index;
        mirrorSoon();
        return;
    }
    select(index);
}

void QtImageList::select(int index) const
{
    if (index < 0 || index >= count()) {
        m_list->clearSelection();
        m_list->setCurrentRow(-1);
        return;
    }
    m_list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    // A hidden list would lay out every entry to scroll: that waits for the showing.
    if (m_list->isVisible())
        m_list->scrollToItem(m_list->item(index));
    else
        m_scrollOnShow = true;
}

std::string QtImageList::item(int index) const
{
    if (index < 0 || index >= count())
        return std::string();
    return m_names[std::size_t(index)];
}

} // namespace qt
