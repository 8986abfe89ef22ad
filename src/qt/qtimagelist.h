#pragma once

#include "core/controls.h"
#include "qt/qtcontrol.h"

#include <QPointer>

#include <string>
#include <vector>

class QListWidget;

namespace qt {

// The image list: a list box whose entries stay in compareNames order. The
// names are kept in a vector so that ordering and item() never go through
// QString. The user may move the selection by mouse or keyboard; listIndex()
// then reports it, without any event to the logic.
//
// The widget's own work waits: entries reach the widget in one batch, together
// with a selection made meanwhile, when the event loop next runs, or for a big
// list that is hidden, once it is shown (or the widget is asked for); a hidden
// list scrolls to its selection only after it has been shown. So a big
// folder's list costs the first picture nothing.
class QtImageList : public QtControl<core::ImageList> {
public:
    QtImageList(QWidget *parent, const core::ScreenMetrics &screen);
    ~QtImageList() override;

    void clear() override;
    void addItem(const std::string &name) override;
    int count() const override { return int(m_names.size()); }
    int listIndex() const override;
    // Selects, highlights and scrolls to the entry; -1 or any index outside
    // the list clears the selection.
    void setListIndex(int index) override;
    std::string item(int index) const override;

    // The widget with every entry and the selection in it.
    QListWidget *listWidget() const;

private:
    class ShowWatch;
    class RightButtonGuard;

    void mirrorSoon();
    void mirror() const;
    void select(int index) const;
    void shown();

    QListWidget *m_list;
    QPointer<QWidget> m_guard;
    std::vector<std::string> m_names;
    mutable std::size_t m_mirrored = 0;   // leading entries the widget holds
    mutable bool m_selectionWaits = false;
    int m_waitingIndex = -1;
    bool m_mirrorQueued = false;
    mutable bool m_scrollOnShow = false;
};

} // namespace qt
