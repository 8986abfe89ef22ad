#include "qt/qtimagelist.h"

#include <QAbstractListModel>
#include <QEvent>
#include <QListView>
#include <QMouseEvent>

#include <functional>
#include <utility>

namespace qt {

// The names as the view sees them: the leading entries it has been told of. A
// burst of names added at the end (a folder being listed) is told in one batch
// when the event loop next runs, or as soon as the view is needed. The list
// changes before the view is told, so a row is read only among those told and
// still listed.
class QtImageList::Names : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : m_told; }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_told || !m_names)
            return QVariant();
        return QString::fromStdString(m_names->name(index.row()));
    }

    // The view starts afresh on these names.
    void reset(const core::ListNames *names)
    {
        beginResetModel();
        m_names = names;
        m_told = names ? names->count() : 0;
        endResetModel();
    }

    // A name came in at `at`: told at once when it lands among the entries the view knows.
    void inserted(int at)
    {
        if (at >= m_told)
            return;
        beginInsertRows(QModelIndex(), at, at);
        ++m_told;
        endInsertRows();
    }

    void removed(int at)
    {
        if (at >= m_told)
            return;
        beginRemoveRows(QModelIndex(), at, at);
        --m_told;
        endRemoveRows();
    }

    void tellRest()
    {
        const int listed = m_names ? m_names->count() : 0;
        if (m_told >= listed)
            return;
        beginInsertRows(QModelIndex(), m_told, listed - 1);
        m_told = listed;
        endInsertRows();
    }

    const core::ListNames *names() const { return m_names; }

private:
    const core::ListNames *m_names = nullptr;
    int m_told = 0;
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
      m_model(new Names(m_view)),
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
    QObject::connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, m_view,
                     [this](const QModelIndex &current) { currentChanged(current); });
}

QtImageList::~QtImageList()
{
    // The event forwarder points into this object: the widget must not outlive it.
    delete m_guard.data();
}

void QtImageList::showNames(const core::ListNames &names)
{
    follow([&] { m_model->reset(&names); });
    m_scrollOnShow = false;
}

void QtImageList::namesReset()
{
    follow([this] { m_model->reset(m_model->names()); });
    m_scrollOnShow = false;
}

void QtImageList::nameInserted(int index)
{
    follow([&] { m_model->inserted(index); });
    announceSoon();
}

void QtImageList::nameRemoved(int index)
{
    follow([&] { m_model->removed(index); });
}

void QtImageList::follow(const std::function<void()> &change)
{
    const bool was = std::exchange(m_following, true);
    change();
    m_following = was;
}

void QtImageList::currentChanged(const QModelIndex &current)
{
    if (!m_following && current.isValid() && onSelect)
        onSelect(current.row());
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

void QtImageList::selectionChanged(int index)
{
    announce();
    if (index < 0 || index >= m_model->rowCount(QModelIndex())) {
        follow([this] { m_view->selectionModel()->clear(); });
        return;
    }
    const QModelIndex entry = m_model->index(index);
    follow([&] { m_view->selectionModel()->setCurrentIndex(entry, QItemSelectionModel::ClearAndSelect); });
    // A hidden list would lay out every entry to scroll: that waits for the showing.
    if (m_view->isVisible())
        m_view->scrollTo(entry);
    else
        m_scrollOnShow = true;
}

} // namespace qt
