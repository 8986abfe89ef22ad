/*
 * Checks PictureList, which keeps picture names sorted by the compare function it is given. It
 * holds one selected index, with -1 meaning none. It also copies its entries and selection into an
 * image list widget attached with showIn, and hands the user's moves in that widget back to the
 * selection. window() gives the names before, at and after the selection, with empty text past
 * either end, and an empty Window when nothing is selected.
 */
#include "engine/picturelist.h"
#include "support/fakecontrols.h"
#include "system/namecompare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using engine::PictureList;

namespace {

using Names = std::vector<std::string>;

// A list in the folder's name order, shown by a stand-in image list.
struct Pictures : ::testing::Test {
    // Adds the names in the given order; the list places each one in sorted order.
    void fill(const Names &names)
    {
        for (const std::string &n : names)
            list.insert(n);
    }
    Names names() const
    {
        Names out;
        for (int i = 0; i < list.count(); ++i)
            out.push_back(list.name(i));
        return out;
    }

    // The widget receives entries only once showIn attaches it.
    PictureList list{os::compareNames};
    fakes::FakeImageList widget;
};

TEST_F(Pictures, InsertsInNameOrderWhateverTheOrderOfAddingAndTheWidgetShowsIt)
{
    list.showIn(widget);
    Names added = {"img10.jpg", "b.bmp", "Img2.jpg", "a.gif", "img1.jpg", "IMG1.jpg", "写真.jpg", "c.ico"};
    for (const std::string &n : added) {
        // insert returns the index where the name landed, whatever the order the names were added
        // in.
        const int at = list.insert(n);
        EXPECT_EQ(list.name(at), n);
    }
    // The list must end in the order os::NameLess gives, and the widget must show the same
    // entries.
    std::sort(added.begin(), added.end(), os::NameLess());
    EXPECT_EQ(names(), added);
    EXPECT_EQ(widget.entries(), added);
    // An index outside the list gives an empty name.
    EXPECT_EQ(list.name(-1), "");
    EXPECT_EQ(list.name(list.count()), "");
}

TEST_F(Pictures, IndexOfFindsTheEntryWhereverItLanded)
{
    fill({"c.jpg", "a.jpg"});
    EXPECT_EQ(list.indexOf("a.jpg"), 0);
    EXPECT_EQ(list.indexOf("c.jpg"), 1);
    list.insert("b.jpg");
    EXPECT_EQ(list.indexOf("c.jpg"), 2);
    EXPECT_EQ(list.indexOf("d.jpg"), -1);
    EXPECT_EQ(list.indexOf(""), -1);
}

TEST_F(Pictures, AnInsertedNameLeavesTheSelectionOnItsEntry)
{
    fill({"b.jpg", "d.jpg", "f.jpg"});
    // Each insert shifts indices before or after "d.jpg", but the selection stays on "d.jpg"
    // itself.
    list.select(1);
    for (const char *n : {"a.jpg", "c.jpg", "e.jpg", "g.jpg"}) {
        list.insert(n);
        EXPECT_EQ(list.name(list.selected()), "d.jpg") << n;
    }
}

// A removal, where the selection was and where it lands.
struct RemovalRow {
    const char *name;
    int selected;   // of a, b, c, d, e
    int removed;
    int selectedAfter;
};

// Removing an entry before the selection lowers the selected index, so it stays on the same name.
// Removing the selected entry keeps its index, which now holds the next entry, or steps back one
// when it was the last. An index outside the list changes nothing.
const RemovalRow removalRows[] = {
    {"BeforeTheSelection_SelectionKeepsItsEntry", 2, 0, 1},
    {"AfterTheSelection_Unchanged", 2, 4, 2},
    {"TheSelectedEntry_TheOneAfterIt", 2, 2, 2},
    {"TheSelectedLastEntry_TheOneBeforeIt", 4, 4, 3},
    {"NothingSelected_NothingSelected", -1, 1, -1},
    {"OutsideTheList_NothingChanges", 3, 5, 3},
};

class RemovalKeepsTheSelection : public ::testing::TestWithParam<RemovalRow> {};

TEST_P(RemovalKeepsTheSelection, AsTheRuleSays)
{
    const RemovalRow &r = GetParam();
    PictureList list(os::compareNames);
    fakes::FakeImageList widget;
    list.showIn(widget);
    for (const char *n : {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"})
        list.insert(n);
    list.select(r.selected);
    // Worked out before the removal, because removing an entry changes count().
    const bool inside = r.removed >= 0 && r.removed < list.count();
    // For the outside row this is the empty name, and indexOf("") is -1 anyway.
    const std::string gone = list.name(r.removed);

    list.remove(r.removed);
    EXPECT_EQ(list.count(), inside ? 4 : 5);
    EXPECT_EQ(list.indexOf(gone), -1);
    EXPECT_EQ(list.selected(), r.selectedAfter);
    EXPECT_EQ(widget.highlighted, r.selectedAfter);   // the widget follows
    EXPECT_EQ(widget.entries().size(), std::size_t(list.count()));
}

INSTANTIATE_TEST_SUITE_P(Table, RemovalKeepsTheSelection, ::testing::ValuesIn(removalRows),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Pictures, RemovingTheOnlyEntryLeavesNothingSelected)
{
    fill({"a.jpg"});
    list.select(0);
    list.remove(0);
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.selected(), -1);
    EXPECT_EQ(list.window(), PictureList::Window{});
}

TEST_F(Pictures, TheWindowIsTheSelectionAndItsNeighboursAfterStepsAndRemovals)
{
    // With nothing selected, the window is empty even though the list holds entries.
    EXPECT_EQ(list.window(), PictureList::Window{});   // empty
    fill({"a.jpg", "b.jpg", "c.jpg", "d.jpg"});
    EXPECT_EQ(list.window(), PictureList::Window{});   // nothing selected

    list.select(0);
    EXPECT_EQ(list.window(), (PictureList::Window{"", "a.jpg", "b.jpg"}));
    list.select(1);
    EXPECT_EQ(list.window(), (PictureList::Window{"a.jpg", "b.jpg", "c.jpg"}));
    list.select(3);
    EXPECT_EQ(list.window(), (PictureList::Window{"c.jpg", "d.jpg", ""}));

    // The shown entry goes at the end: the one before it shows.
    list.remove(3);
    // The selection at 3 was the last entry, so it steps back to 2, "c.jpg".
    EXPECT_EQ(list.window(), (PictureList::Window{"b.jpg", "c.jpg", ""}));
    // The shown entry goes: the one after it shows, between the same neighbour and the next.
    list.select(1);
    // Index 1 now holds "c.jpg", so the window is "a.jpg", "c.jpg" and nothing after it.
    list.remove(1);
    EXPECT_EQ(list.window(), (PictureList::Window{"a.jpg", "c.jpg", ""}));
    // A neighbour goes: the window closes up round the selection.
    list.remove(0);
    EXPECT_EQ(list.window(), (PictureList::Window{"", "c.jpg", ""}));
}

TEST_F(Pictures, SelectingOutsideTheListSelectsNothing)
{
    fill({"a.jpg", "b.jpg"});
    // Any index outside 0 to count()-1 clears the selection; it does not keep the previous one.
    for (int outside : {-1, 2, 100}) {
        list.select(0);
        list.select(outside);
        EXPECT_EQ(list.selected(), -1) << outside;
    }
}

TEST_F(Pictures, TheWidgetShowsTheSelectionAndHandsBackOnlyTheUsersMoves)
{
    fill({"a.jpg", "b.jpg", "c.jpg"});
    list.select(1);
    // Attached after the entries exist, the widget still receives them all and the current
    // highlight.
    list.showIn(widget);
    EXPECT_EQ(widget.entries(), (Names{"a.jpg", "b.jpg", "c.jpg"}));
    EXPECT_EQ(widget.highlighted, 1);

    list.select(2);
    EXPECT_EQ(widget.highlighted, 2);
    // A user's selection in the widget becomes the list's selection, and window().now follows it.
    widget.userSelects(0);
    EXPECT_EQ(list.selected(), 0);
    EXPECT_EQ(list.window().now, "a.jpg");

    // clear empties the widget too and removes its highlight.
    list.clear();
    EXPECT_EQ(list.selected(), -1);
    EXPECT_TRUE(widget.entries().empty());
    EXPECT_EQ(widget.highlighted, -1);
}

TEST_F(Pictures, CopiedNamesKeepTheirOrderAndSelectNothing)
{
    fill({"b.jpg", "a.jpg", "img10.jpg", "img2.jpg"});
    list.select(2);
    PictureList other(os::compareNames);
    other.showIn(widget);
    other.insert("x.jpg");
    other.select(0);

    // copyNames replaces the entries, dropping "x.jpg", and leaves nothing selected.
    other.copyNames(list);
    EXPECT_EQ(other.selected(), -1);
    EXPECT_EQ(widget.entries(), names());
    EXPECT_EQ(widget.highlighted, -1);
    // "c.jpg" lands at index 2, after "a.jpg" and "b.jpg", so the copied entries are still kept in
    // sorted order.
    EXPECT_EQ(other.insert("c.jpg"), 2);   // the order holds on
}

} // namespace
