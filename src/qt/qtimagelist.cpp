#include "qt/qtimagelist.h"

#include "system/namecompare.h"

#include <QAbstractListModel>
#include <QEvent>
#include <QListView>
#include <QMouseEvent>

#include <algorithm>
#include <functional>
#include <utility>

namespace qt {

// The names as the view sees them: the leading entries it has been told of. A
// burst of names added at the end (a folder being listed) is told in one batch
// when the event loop next runs, or as soon as the view is needed.
class QtImageList::Names : public QAbstractListModel {
public:
    Names(const std::vector<std::string> &names, QObject *parent) : QAbstractListModel(parent), m_names(names) {}

    int rowCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : int(m_told); }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid() || std::size_t(index.row()) >= m_told)
            return QVariant();
        return QString::fromStdString(m_names[std::size_t(index.row())]);
    }

    // Runs the change of the names, after which the view starts afresh.
    void reset(const std::function<void()> &change)
    {
        beginResetModel();
        change();
        m_told = m_names.size();
        endResetModel();
    }

    // Runs the insertion of one name at `at`; the view hears of it at once when
    // it lands among the entries it knows.
    void insert(std::size_t at, const std::function<void()> &insertion)
    {
        if (at >= m_told) {
            insertion();
            return;
        }
        beginInsertRows(QModelIndex(), int(at), int(at));
        insertion();
        ++m_told;
        endInsertRows();
    }

    // Runs the removal of the name at `at`.
    void remove(std::size_t at, const std::function<void()> &removal)
    {
        if (at >= m_told) {
            removal();
            return;
        }
        beginRemoveRows(QModelIndex(), int(at), int(at));
        removal();
        --m_told;
        endRemoveRows();
    }

    void tellRest()
    {
        if (m_told >= m_names.size())
            return;
        beginInsertRows(QModelIndex(), int(m_told), int(m_names.size()) - 1);
        m_told = m_names.size();
        endInsertRows();
    }

private:
    const std::vector<std::string> &m_names;
    std::size_t m_told = 0;
};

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
    : QtControl<core::ImageList>(new QListView(parent), screen),
      m_view(static_cast<QListView *>(widget())),
      m_model(new Names(m_names, m_view)),
      m_guard(widget())
{
    m_view->setModel(m_model);
    m_view->setUniformItemSizes(true);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setFocusPolicy(Qt::StrongFocus);
    m_view->setCursor(Qt::IBeamCursor);
    m_view->viewport()->setCursor(Qt::IBeamCursor);
    watch(nullptr, &onMouseUp, nullptr, m_view->viewport());
    m_view->viewport()->installEventFilter(new RightButtonGuard(m_view));
    m_view->installEventFilter(new ShowWatch(this, m_view));
}

QtImageList::~QtImageList()
{
    // The event forwarder points into this object: the widget must not outlive it.
    delete m_guard.data();
}

void QtImageList::clear()
{
    m_model->reset([this] { m_names.clear(); });
    m_scrollOnShow = false;
}

void QtImageList::addItem(const std::string &name)
{
    // Names usually arrive in order: appending is the common case.
    std::size_t at = m_names.size();
    if (!m_names.empty() && os::compareNames(m_names.back(), name) > 0)
        at = std::size_t(std::upper_bound(m_names.begin(), m_names.end(), name, os::NameLess())
                         - m_names.begin());
    m_model->insert(at, [&] { m_names.insert(m_names.begin() + std::ptrdiff_t(at), name); });
    announceSoon();
}

void QtImageList::removeItem(int index)
{
    if (index < 0 || index >= count())
        return;
    announce();
    const int selected = listIndex();
    m_model->remove(std::size_t(index), [&] { m_names.erase(m_names.begin() + index); });
    if (selected >= 0)
        setListIndex(std::min(selected, count() - 1));
}

void QtImageList::announceSoon()
{
    if (std::exchange(m_announceQueued, true))
        return;
    QMetaObject::invokeMethod(m_view, [this] {
        m_announceQueued = false;
        announce();
    }, Qt::QueuedConnection);
}

void QtImageList::announce() const
{
    m_model->tellRest();
}

void QtImageList::shown()
{
    if (!m_scrollOnShow)
        return;
    // Not inside the showing: the window goes up first.
    QMetaObject::invokeMethod(m_view, [this] {
        if (!m_view->isVisible() || !std::exchange(m_scrollOnShow, false))
            return;
        if (m_view->currentIndex().isValid())
            m_view->scrollTo(m_view->currentIndex());
    }, Qt::QueuedConnection);
}

QListView *QtImageList::listView() const
{
    announce();
    return m_view;
}

int QtImageList::listIndex() const
{
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void QtImageList::setListIndex(int index)
{
    announce();
    if (index < 0 || index >= count()) {
        m_view->selectionModel()->clear();
        return;
    }
    const QModelIndex entry = m_model->index(index);
    m_view->selectionModel()->setCurrentIndex(entry, QItemSelectionModel::ClearAndSelect);
    // A hidden list would lay out every entry to scroll: that waits for the showing.
    if (m_view->isVisible())
        m_view->scrollTo(entry);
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
