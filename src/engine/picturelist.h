#pragma once

#include "core/controls.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

// The pictures of the open folder: their names in list order, the selection, and the
// entries the slot ring holds around it. The image list shows it and hands the user's
// own moves of the selection back to it, so the selection lives here alone.
class PictureList final : public core::ListNames {
public:
    // < 0, 0 or > 0 as a comes before, with or after b.
    using NameOrder = std::function<int(const std::string &a, const std::string &b)>;

    // The entries the slots hold once the selection is shown: NowPic the selection,
    // PrevPic and NextPic its neighbours; "" where there is none.
    struct Window {
        std::string prev, now, next;
        bool operator==(const Window &) const = default;
    };

    explicit PictureList(NameOrder order);
    PictureList(const PictureList &) = delete;
    PictureList &operator=(const PictureList &) = delete;

    // The widget that shows the list from now on; each change is told to it.
    void showIn(core::ImageList &view);

    int count() const override { return int(m_names.size()); }
    std::string name(int index) const override;
    int indexOf(const std::string &name) const;   // -1 when not listed
    int selected() const { return m_selected; }   // -1: none
    Window window() const;

    void clear();
    // Puts the name in its place in the order and returns its index; the selection
    // stays on its entry.
    int insert(const std::string &name);
    // Takes an entry out. The selection stays on its entry; when that entry goes, on
    // the one after it, or at the end on the one before.
    void remove(int index);
    void select(int index);                         // outside the list: none
    void copyNames(const PictureList &from);        // nothing selected

private:
    bool holds(int index) const { return index >= 0 && index < count(); }

    NameOrder m_order;
    std::vector<std::string> m_names;
    int m_selected = -1;
    core::ImageList *m_view = nullptr;
};

} // namespace engine
