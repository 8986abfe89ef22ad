#include "qt/qtimagelist.h"

#include "system/namecompare.h"

#include <QCoreApplication>
#include <QListView>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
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

class ImageListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_window.resize(400, 300);
        m_list = std::make_unique<QtImageList>(&m_window, m_screen);
        m_list->setWidth(150 * m_screen.tppX);
        m_list->setHeight(120 * m_screen.tppY);
        m_list->setVisible(true);
    }

    std::vector<std::string> entries() const
    {
        std::vector<std::string> out;
        for (int i = 0; i < m_list->count(); ++i)
            out.push_back(m_list->item(i));
        return out;
    }

    QPoint centreOf(int row) const
    {
        QListView *w = m_list->listView();
        return w->visualRect(w->model()->index(row, 0)).center();
    }

    // What the widget shows: its rows' texts, and the selected rows.
    static QStringList texts(const QListView *w)
    {
        QStringList out;
        for (int i = 0; i < w->model()->rowCount(); ++i)
            out << w->model()->index(i, 0).data().toString();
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
};

TEST_F(ImageListTest, InsertsInNameOrderWhateverTheOrderOfAdding)
{
    std::vector<std::string> names = {"img10.jpg", "b.bmp", "Img2.jpg", "a.gif", "img1.jpg",
                                      "IMG1.jpg", "写真.jpg", "c.ico"};
    for (const std::string &n : names)
        m_list->addItem(n);
    std::sort(names.begin(), names.end(), os::NameLess());
    EXPECT_EQ(entries(), names);
    // The widget shows the same entries as item() reports.
    const QStringList shown = texts(m_list->listView());
    ASSERT_EQ(shown.size(), qsizetype(names.size()));
    for (qsizetype i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i].toStdString(), names[std::size_t(i)]);
}

TEST_F(ImageListTest, NamesArrivingInOrderLandAtTheEnd)
{
    const std::vector<std::string> names = {"a.jpg", "b.jpg", "img2.jpg", "img10.jpg"};
    for (const std::string &n : names) {
        m_list->addItem(n);
        EXPECT_EQ(m_list->item(m_list->count() - 1), n);
    }
}

TEST_F(ImageListTest, SelectionFollowsSetListIndex)
{
    for (const char *n : {"a.jpg", "b.jpg", "c.jpg"})
        m_list->addItem(n);
    EXPECT_EQ(m_list->listIndex(), -1);

    m_list->setListIndex(1);
    EXPECT_EQ(m_list->listIndex(), 1);
    const QListView *w = m_list->listView();
    EXPECT_EQ(selectedRows(w), std::vector<int>{1});

    m_list->setListIndex(2);
    EXPECT_EQ(selectedRows(w), std::vector<int>{2});

    for (int outside : {-1, 3, 100}) {
        m_list->setListIndex(0);
        m_list->setListIndex(outside);
        EXPECT_EQ(m_list->listIndex(), -1) << outside;
        EXPECT_TRUE(selectedRows(w).empty()) << outside;
    }
}

TEST_F(ImageListTest, ItemOutsideTheListIsEmpty)
{
    EXPECT_EQ(m_list->item(0), "");
    m_list->addItem("a.jpg");
    EXPECT_EQ(m_list->item(-1), "");
    EXPECT_EQ(m_list->item(1), "");
    EXPECT_EQ(m_list->item(0), "a.jpg");
}

TEST_F(ImageListTest, ClearEmptiesListAndSelection)
{
    m_list->addItem("b.jpg");
    m_list->addItem("a.jpg");
    m_list->setListIndex(1);
    m_list->clear();
    EXPECT_EQ(m_list->count(), 0);
    EXPECT_EQ(m_list->listIndex(), -1);
    EXPECT_EQ(m_list->listView()->model()->rowCount(), 0);
    m_list->addItem("c.jpg");
    EXPECT_EQ(entries(), std::vector<std::string>{"c.jpg"});
}

TEST_F(ImageListTest, SelectingAFarEntryScrollsItIntoView)
{
    for (int i = 0; i < 200; ++i)
        m_list->addItem(numbered(i));
    m_window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    QListView *w = m_list->listView();
    m_list->setListIndex(190);
    EXPECT_TRUE(w->viewport()->rect().intersects(w->visualRect(w->model()->index(190, 0))));
    m_list->setListIndex(3);
    EXPECT_TRUE(w->viewport()->rect().intersects(w->visualRect(w->model()->index(3, 0))));
}

TEST_F(ImageListTest, NamesReachTheWidgetInOneBatchAndAHiddenListScrollsWhenShown)
{
    const auto *widget = static_cast<const QListView *>(m_list->widget());   // listView() would tell it
    QCoreApplication::processEvents();
    const int n = 5000;
    int batches = 0;
    QObject::connect(widget->model(), &QAbstractItemModel::rowsInserted, [&] { ++batches; });
    for (int i = 0; i < n; ++i)
        m_list->addItem(numbered(i));
    m_list->addItem("a.jpg");   // lands before the others
    EXPECT_EQ(widget->model()->rowCount(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(widget->model()->rowCount(), n + 1);
    EXPECT_EQ(batches, 1);
    EXPECT_EQ(widget->model()->index(0, 0).data().toString(), "a.jpg");

    // Selected while hidden, the entry is current at once and scrolled to once shown.
    m_list->setListIndex(n - 2);
    const std::string selected = m_list->item(n - 2);
    EXPECT_EQ(m_list->listIndex(), n - 2);
    EXPECT_EQ(widget->currentIndex().row(), n - 2);
    m_window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return widget->viewport()->rect().intersects(widget->visualRect(widget->model()->index(n - 2, 0)));
    }));
    // Shown, an entry that lands among the known ones is there at once, and the
    // selection stays on its name.
    m_list->addItem("b.jpg");
    EXPECT_EQ(widget->model()->rowCount(), n + 2);
    EXPECT_EQ(m_list->item(m_list->listIndex()), selected);
}

TEST_F(ImageListTest, ClickSelectsAndReportsTheReleaseInTwips)
{
    for (const char *n : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"})
        m_list->addItem(n);
    m_list->setListIndex(0);
    std::vector<core::MouseEvent> ups;
    m_list->onMouseUp = [&](const core::MouseEvent &e) {
        // The selection has already moved when the release is reported.
        EXPECT_EQ(m_list->listIndex(), 2);
        ups.push_back(e);
    };
    m_window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));

    const QPoint at = centreOf(2);
    QTest::mouseClick(m_list->listView()->viewport(), Qt::LeftButton, Qt::ShiftModifier, at);
    EXPECT_EQ(m_list->listIndex(), 2);
    QTest::mouseClick(m_list->listView()->viewport(), Qt::RightButton, Qt::NoModifier, at);
    ASSERT_EQ(ups.size(), 2u);
    EXPECT_EQ(ups[0].button, core::MouseButton::Left);
    EXPECT_EQ(ups[0].modifiers, core::Modifiers::Shift);
    EXPECT_DOUBLE_EQ(ups[0].x, at.x() * m_screen.tppX);
    EXPECT_DOUBLE_EQ(ups[0].y, at.y() * m_screen.tppY);
    EXPECT_EQ(ups[1].button, core::MouseButton::Right);
}

TEST_F(ImageListTest, ArrowKeysMoveTheSelectionLikeAList)
{
    for (const char *n : {"a.jpg", "b.jpg", "c.jpg"})
        m_list->addItem(n);
    m_window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    m_list->setListIndex(0);
    m_list->setFocus();
    QListView *w = m_list->listView();
    QTest::keyClick(w, Qt::Key_Down);
    EXPECT_EQ(m_list->listIndex(), 1);
    QTest::keyClick(w, Qt::Key_Down);
    QTest::keyClick(w, Qt::Key_Down);
    EXPECT_EQ(m_list->listIndex(), 2);
    QTest::keyClick(w, Qt::Key_Up);
    EXPECT_EQ(m_list->listIndex(), 1);
    EXPECT_EQ(selectedRows(w), std::vector<int>{1});
}

TEST_F(ImageListTest, HoldsAFolderBeyondSixteenBits)
{
    const int n = 33000;
    for (int i = 0; i < n; ++i)
        m_list->addItem(numbered(i));
    ASSERT_EQ(m_list->count(), n);
    EXPECT_EQ(m_list->item(n - 1), "p32999.jpg");
    m_list->setListIndex(n - 1);
    EXPECT_EQ(m_list->listIndex(), n - 1);
    // One out-of-order name still finds its place among them.
    m_list->addItem("p5000a.jpg");
    EXPECT_EQ(m_list->item(5001), "p5000a.jpg");
}

} // namespace
