#pragma once

#include "core/controls.h"
#include "qt/qtcontrol.h"

#include <QPointer>

#include <functional>

class QListView;
class QModelIndex;

namespace qt {

// The image list: a list box showing the names of a list kept elsewhere. The widget
// turns a name into text only for the rows it draws, so a folder of any size costs it
// next to nothing. The user may move the selection by mouse or keyboard; onSelect
// reports each such move, and only those.
class QtImageList : public QtControl<core::ImageList> {
public:
    QtImageList(QWidget *parent, const core::ScreenMetrics &screen);
    ~QtImageList() override;

    void showNames(const core::ListNames &names) override;
    void namesReset() override;
    void nameInserted(int index) override;
    void nameRemoved(int index) override;
    // A hidden list scrolls to the entry once it is shown.
    void selectionChanged(int index) override;

    // The widget, with every entry and the selection in it.
    QListView *listView() const;

private:
    class Names;
    class ShowWatch;
    class RightButtonGuard;

    void announceSoon();
    void announce() const;
    void shown();
    // Runs a change by which the widget follows the list: its current entry moves
    // meanwhile, but not by the user.
    void follow(const std::function<void()> &change);
    void currentChanged(const QModelIndex &current);

    QListView *m_view;
    Names *m_model;
    QPointer<QWidget> m_guard;
    bool m_following = false;
    bool m_announceQueued = false;
    bool m_scrollOnShow = false;
};

} // namespace qt
