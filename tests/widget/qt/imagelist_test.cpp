/*
 * Tests drive a QtImageList through KeptNames, which holds the names beside the widget and tells
 * it of each insert, removal or reset after making the change. The fixture builds the widget
 * inside a window, sizes it in twips and hands it the names. It also records in m_moves every
 * index the widget reports through onSelect. The tests check the rows the underlying QListView
 * shows and the rows it highlights when selectionChanged is called from outside. They also check
 * that such outside calls report no move while clicks and arrow keys do, and that appends made
 * before the window is shown reach the model in one batch.
 */
#include "qt/qtimagelist.h"

#include <QCoreApplication>
#include <QListView>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using qt::QtImageList;

namespace {

// "p<i>.jpg", built up step by step (the one-expression form trips a false warning of GCC 12 at -O3).
std::string numbered(int i)
{
    std::string name = "p";
    name += std::to_string(i);
    name += ".jpg";
    return name;
}

// The list the widget shows, kept beside it: each change is told to the widget once
// made, as the engine's picture list tells it.
class KeptNames : public core::ListNames {
public:
    explicit KeptNames(QtImageList &widget) : m_widget(widget) {}

    int count() const override { return int(names.size()); }
    std::string name(int index) const override
    {
        // An index outside 0..count()-1 yields an empty name rather than touching the vector.
        return index >= 0 && index < count() ? names[std::size_t(index)] : std::string();
    }
    void insert(int at, const std::string &name)
    {
        // at must lie in 0..count(). The vector changes before the widget hears of it, so a widget
        // that reads back through name() or count() during nameInserted already finds the new
        // entry at at.
        names.insert(names.begin() + at, name);
        m_widget.nameInserted(at);
    }
    // Appending is an insert at count(), so the widget is told the index of the new last row, for
    // example 3 when three names were held.
    void append(const std::string &name) { insert(count(), name); }
    void remove(int at)
    {
        // at must be an existing index: erase past the end is undefined behaviour.
        names.erase(names.begin() + at);
        m_widget.nameRemoved(at);
    }
    void reset(std::vector<std::string> replaced)
    {
        // One namesReset stands for the whole replacement, with no per-row notices, so the widget
        // has to rebuild from count() and name().
        names = std::move(replaced);
        m_widget.namesReset();
    }

    std::vector<std::string> names;

private:
    // A reference, so the widget must outlive this list; the fixture declares m_names after
    // m_list, and members are destroyed in reverse order, so the names go first.
    QtImageList &m_widget;
};

class ImageListTest : public ::testing::Test {
protected:
    // The widget has to exist before KeptNames, which binds to it, and before showNames hands it
    // that list.
    void SetUp() override
    {
        m_window.resize(400, 300);
        m_list = std::make_unique<QtImageList>(&m_window, m_screen);
        // Sizes are given in twips, pixels times twips per pixel, so the list is 150 by 120
        // pixels.
        m_list->setWidth(150 * m_screen.tppX);
        m_list->setHeight(120 * m_screen.tppY);
        m_list->setVisible(true);
        m_names = std::make_unique<KeptNames>(*m_list);
        m_list->showNames(*m_names);
        // Only what the widget reports as the user's moves lands here; selections pushed in
        // through selectionChanged are expected to leave it untouched.
        m_list->onSelect = [this](int index) { m_moves.push_back(index); };
    }

    void add(std::initializer_list<const char *> names)
    {
        for (const char *n : names)
            m_names->append(n);
    }

    // An invalid current index has row -1, which is what current() returns when nothing is
    // current.
    int current() const { return m_list->listView()->currentIndex().row(); }

    QPoint centreOf(int row) const
    {
        QListView *w = m_list->listView();
        // visualRect is in viewport coordinates, so this centre is the point to click on the
        // viewport.
        return w->visualRect(w->model()->index(row, 0)).center();
    }

    // What the widget shows: its rows' texts, and the selected rows.
    static std::vector<std::string> texts(const QListView *w)
    {
        std::vector<std::string> out;
        for (int i = 0; i < w->model()->rowCount(); ++i)
            out.push_back(w->model()->index(i, 0).data().toString().toStdString());
        return out;
    }
    static std::vector<int> selectedRows(const QListView *w)
    {
        std::vector<int> rows;
        for (const QModelIndex &i : w->selectionModel()->selectedIndexes())
            rows.push_back(i.row());
        return rows;
    }

    core::ScreenMetrics m_screen;
    QWidget m_window;
    std::unique_ptr<QtImageList> m_list;
    std::unique_ptr<KeptNames> m_names;
    std::vector<int> m_moves;   // the user's moves the widget reported
};

TEST_F(ImageListTest, ShowsTheNamesAsItIsToldOfInsertsAndRemovals)
{
    // A name outside ASCII checks that the text survives the conversion to the widget's strings.
    add({"a.jpg", "c.jpg", "写真.jpg"});
    m_names->insert(1, "b.jpg");
    m_names->insert(0, "0.jpg");
    EXPECT_EQ(texts(m_list->listView()), m_names->names);
    // Trace: a, c, and the third name become a, b, c, third after insert(1), then 0, a, b, c,
    // third after insert(0). remove(2) drops b, and remove(3) drops the third name, leaving 0, a,
    // c.
    m_names->remove(2);
    m_names->remove(3);
    EXPECT_EQ(texts(m_list->listView()), (std::vector<std::string>{"0.jpg", "a.jpg", "c.jpg"}));
}

TEST_F(ImageListTest, HighlightsTheSelectionItIsToldOfAndReportsNoMoveForIt)
{
    add({"a.jpg", "b.jpg", "c.jpg", "d.jpg"});
    const QListView *w = m_list->listView();
    EXPECT_TRUE(selectedRows(w).empty());

    m_list->selectionChanged(1);
    EXPECT_EQ(current(), 1);
    EXPECT_EQ(selectedRows(w), std::vector<int>{1});
    m_list->selectionChanged(2);
    EXPECT_EQ(selectedRows(w), std::vector<int>{2});

    // The current entry goes: the widget moves its highlight meanwhile, as the list tells it.
    m_names->remove(2);
    // With c removed the rows are a, b, d, so index 2 now means d.
    m_list->selectionChanged(2);
    EXPECT_EQ(current(), 2);
    EXPECT_EQ(selectedRows(w), std::vector<int>{2});

    // Each out-of-range index clears both the current index and the highlight: -1, 3 (one past the
    // last of three rows) and 100. Selecting row 0 first makes sure there is something to clear.
    for (int outside : {-1, 3, 100}) {
        m_list->selectionChanged(0);
        m_list->selectionChanged(outside);
        EXPECT_FALSE(w->currentIndex().isValid()) << outside;
        EXPECT_TRUE(selectedRows(w).empty()) << outside;
    }
    m_list->selectionChanged(1);
    // A reset made while a row is highlighted must not count as a move either.
    m_names->reset({});
    EXPECT_TRUE(m_moves.empty());
}

TEST_F(ImageListTest, ResetEmptiesTheWidgetAndItsSelection)
{
    add({"a.jpg", "b.jpg"});
    m_list->selectionChanged(1);
    m_names->reset({});
    EXPECT_EQ(m_list->listView()->model()->rowCount(), 0);
    EXPECT_TRUE(selectedRows(m_list->listView()).empty());
    // Row 1 was selected before the empty reset; the new list also has a row 1, but it must not
    // come back highlighted.
    m_names->reset({"c.jpg", "d.jpg"});
    EXPECT_EQ(texts(m_list->listView()), (std::vector<std::string>{"c.jpg", "d.jpg"}));
    EXPECT_TRUE(selectedRows(m_list->listView()).empty());
}

TEST_F(ImageListTest, SelectingAFarEntryScrollsItIntoView)
{
    // Two hundred rows in a 120-pixel-high list, so row 190 lies far below the viewport until the
    // widget scrolls.
    for (int i = 0; i < 200; ++i)
        m_names->append(numbered(i));
    m_window.show();
    // Visual rects mean nothing until the window is laid out and exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    QListView *w = m_list->listView();
    m_list->selectionChanged(190);
    // Intersecting the viewport means the row is at least partly visible.
    EXPECT_TRUE(w->viewport()->rect().intersects(w->visualRect(w->model()->index(190, 0))));
    m_list->selectionChanged(3);
    EXPECT_TRUE(w->viewport()->rect().intersects(w->visualRect(w->model()->index(3, 0))));
}

TEST_F(ImageListTest, NamesReachTheWidgetInOneBatchAndAHiddenListScrollsWhenShown)
{
    const auto *widget = static_cast<const QListView *>(m_list->widget());   // listView() would tell it
    // Flushes what SetUp queued, so that the counter connected below sees only the appends.
    QCoreApplication::processEvents();
    const int n = 5000;
    int batches = 0;
    // Each rowsInserted signal counts as one batch, so a count of 1 means all 5001 names arrived
    // in a single insertion.
    QObject::connect(widget->model(), &QAbstractItemModel::rowsInserted, [&] { ++batches; });
    for (int i = 0; i < n; ++i)
        m_names->append(numbered(i));
    m_names->insert(0, "a.jpg");   // lands before the others
    // Until the event loop runs, the model has none of the names.
    EXPECT_EQ(widget->model()->rowCount(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(widget->model()->rowCount(), n + 1);
    EXPECT_EQ(batches, 1);
    // The insert at 0 came after the 5000 appends, yet it still lands first.
    EXPECT_EQ(widget->model()->index(0, 0).data().toString(), "a.jpg");

    // Selected while hidden, the entry is current at once and scrolled to once shown.
    m_list->selectionChanged(n - 2);
    // The name is taken now, so that the check after the next insert compares by text rather than
    // by a row number that shifts.
    const QString selected = QString::fromStdString(m_names->name(n - 2));
    EXPECT_EQ(widget->currentIndex().row(), n - 2);
    m_window.show();
    // Scrolling happens only after showing, so the test polls until row n - 2 is in the viewport.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return widget->viewport()->rect().intersects(widget->visualRect(widget->model()->index(n - 2, 0)));
    }));
    // Shown, an entry that lands among the known ones is there at once, and the
    // highlight stays on its name.
    m_names->insert(1, "b.jpg");
    // Once shown, the insert reaches the model at once, without a turn of the event loop.
    EXPECT_EQ(widget->model()->rowCount(), n + 2);
    // The insert at 1 pushes the selected name from row 4998 to 4999, and the current index
    // follows it.
    EXPECT_EQ(widget->currentIndex().data().toString(), selected);
    EXPECT_TRUE(m_moves.empty());
}

TEST_F(ImageListTest, ClickReportsTheMoveAndThenTheReleaseInTwips)
{
    add({"a.jpg", "b.jpg", "c.jpg", "d.jpg"});
    m_list->selectionChanged(0);
    std::vector<core::MouseEvent> ups;
    // Runs at each release: checking m_moves here proves the left click's move was reported before
    // its release.
    m_list->onMouseUp = [&](const core::MouseEvent &e) {
        // The move has already been reported when the release is.
        EXPECT_EQ(m_moves, std::vector<int>{2});
        ups.push_back(e);
    };
    m_window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));

    const QPoint at = centreOf(2);
    // Shift is held so that the release can be checked to carry Modifiers::Shift.
    QTest::mouseClick(m_list->listView()->viewport(), Qt::LeftButton, Qt::ShiftModifier, at);
    EXPECT_EQ(current(), 2);
    QTest::mouseClick(m_list->listView()->viewport(), Qt::RightButton, Qt::NoModifier, centreOf(1));
    EXPECT_EQ(m_moves, std::vector<int>{2});   // the right button moves nothing
    ASSERT_EQ(ups.size(), 2u);
    EXPECT_EQ(ups[0].button, core::MouseButton::Left);
    EXPECT_EQ(ups[0].modifiers, core::Modifiers::Shift);
    // The release position is in viewport pixels converted to twips, pixel times twips per pixel.
    EXPECT_DOUBLE_EQ(ups[0].x, at.x() * m_screen.tppX);
    EXPECT_DOUBLE_EQ(ups[0].y, at.y() * m_screen.tppY);
    EXPECT_EQ(ups[1].button, core::MouseButton::Right);
}

TEST_F(ImageListTest, ArrowKeysMoveTheSelectionLikeAListAndReportEachMove)
{
    add({"a.jpg", "b.jpg", "c.jpg"});
    // Selected before the list can take the focus, which would make the first entry current.
    m_list->selectionChanged(0);
    m_window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    m_list->setFocus();
    QListView *w = m_list->listView();
    // Moves expected: down 0→1, down 1→2, down at the last row gives nothing, up 2→1, hence {1, 2,
    // 1}.
    QTest::keyClick(w, Qt::Key_Down);
    EXPECT_EQ(current(), 1);
    QTest::keyClick(w, Qt::Key_Down);
    QTest::keyClick(w, Qt::Key_Down);   // at the end: no move
    QTest::keyClick(w, Qt::Key_Up);
    EXPECT_EQ(m_moves, (std::vector<int>{1, 2, 1}));
    EXPECT_EQ(selectedRows(w), std::vector<int>{1});
}

TEST_F(ImageListTest, HoldsAFolderBeyondSixteenBits)
{
    // 33000 rows is more than 32767, the largest signed 16-bit value, so the row counts and
    // indices must not be held in 16 bits.
    const int n = 33000;
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i)
        names.push_back(numbered(i));
    m_names->reset(names);
    QListView *w = m_list->listView();
    ASSERT_EQ(w->model()->rowCount(), n);
    m_list->selectionChanged(n - 1);
    EXPECT_EQ(current(), n - 1);
    // The last row is numbered(32999), so the name checks that the index reached the right entry.
    EXPECT_EQ(w->currentIndex().data().toString(), "p32999.jpg");
}

} // namespace
