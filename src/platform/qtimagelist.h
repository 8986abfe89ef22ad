#pragma once

#include "platform/controls.h"
#include "platform/qtcontrol.h"

#include <QPointer>

#include <string>
#include <vector>

class QListWidget;

namespace platform {

// The image list: a list box whose entries stay in compareNames order. The
// names are mirrored in a vector so that ordering and item() never go through
// QString. The user may move the selection by mouse or keyboard; listIndex()
// then reports it, without any event to the logic.
class QtImageList : public QtControl<ImageList> {
public:
    QtImageList(QWidget *parent, const ScreenMetrics &screen);
    ~QtImageList() override;

    void clear() override;
    void addItem(const std::string &name) override;
    int count() const override { return int(m_names.size()); }
    int listIndex() const override;
    // Selects, highlights and scrolls to the entry; -1 or any index outside
    // the list clears the selection.
    void setListIndex(int index) override;
    std::string item(int index) const override;

    QListWidget *listWidget() const { return m_list; }

private:
    QListWidget *m_list;
    QPointer<QWidget> m_guard;
    std::vector<std::string> m_names;
};

} // namespace platform
