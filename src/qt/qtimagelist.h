#pragma once

#include "core/controls.h"
#include "qt/qtcontrol.h"

#include <QPointer>

#include <string>
#include <vector>

class QListView;

namespace qt {

// The image list: a list box whose entries stay in compareNames order. The
// names are kept in a vector so that ordering and item() never go through
// QString; the widget is a view of that vector, which turns a name into text
// only for the rows it draws, so a folder of any size costs the widget next to
// nothing. The user may move the selection by mouse or keyboard; listIndex()
// then reports it, without any event to the logic.
class QtImageList : public QtControl<core::ImageList> {
public:
    QtImageList(QWidget *parent, const core::ScreenMetrics &screen);
    ~QtImageList() override;

    void clear() override;
    void addItem(const std::string &name) override;
    void removeItem(int index) override;
    int count() const override { return int(m_names.size()); }
    int listIndex() const override;
    // Selects, highlights and scrolls to the entry; -1 or any index outside
    // the list clears the selection.
    void setListIndex(int index) override;
    std::string item(int index) const override;

    // The widget, with every entry and the selection in it.
    QListView *listView() const;

private:
    class Names;
    class ShowWatch;
    class RightButtonGuard;

    void announceSoon();
    void announce() const;
    void shown();

    QListView *m_view;
    Names *m_model;
    QPointer<QWidget> m_guard;
    std::vector<std::string> m_names;
    bool m_announceQueued = false;
    bool m_scrollOnShow = false;
};

} // namespace qt
