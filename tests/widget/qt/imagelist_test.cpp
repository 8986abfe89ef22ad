#include "qt/qtimagelist.h"

#include "system/namecompare.h"

#include <QCoreApplication>
#include <QListWidget>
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
        QListWidget *w = m_list->listWidget();
        return w->visualItemRect(w->item(row)).center();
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
    QListWidget *w = m_list->listWidget();
    ASSERT_EQ(w->count(), int(names.size()));
    for (int i = 0; i < w->count(); ++i)
        EXPECT_EQ(w->item(i)->text().toStdString(), names[std::size_t(i)]);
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
    QListWidget *w = m_list->listWidget();
    ASSERT_EQ(w->selectedItems().size(), 1);
    EXPECT_EQ(w->selectedItems().first()->text(), "b.jpg");

    m_list->setListIndex(2);
    ASSERT_EQ(w->selectedItems().size(), 1);
    EXPECT_EQ(w->selectedItems().first()->text(), "c.jpg");

    for (int outside : {-1, 3, 100}) {
        m_list->setListIndex(0);
        m_list->setListIndex(outside);
        EXPECT_EQ(m_list->listIndex(), -1) << outside;
        EXPECT_TRUE(w->selectedItems().isEmpty()) << outside;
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
    EXPECT_EQ(m_list->listWidget()->count(), 0);
    m_list->addItem("c.jpg");
    EXPECT_EQ(entries(), std::vector<std::string>{"c.jpg"});
}

TEST_F(ImageListTest, SelectingAFarEntryScrollsItIntoView)
{
    for (int i = 0; i < 200; ++i)
        m_list->addItem(numbered(i));
    m_window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    QListWidget *w = m_list->listWidget();
    m_list->setListIndex(190);
    EXPECT_TRUE(w->viewport()->rect().intersects(w->visualItemRect(w->item(190))));
    m_list->setListIndex(3);
    EXPECT_TRUE(w->viewport()->rect().intersects(w->visualItemRect(w->item(3))));
}

TEST_F(ImageListTest, BigHiddenListFillsItsWidgetWhenShownSmallOneAtOnce)
{
    const auto *widget = static_cast<const QListWidget *>(m_list->widget());   // listWidget() would fill it
    for (const char *n : {"c.jpg", "a.jpg"})
        m_list->addItem(n);
    m_list->setListIndex(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(widget->count(), 2);
    EXPECT_EQ(widget->currentRow(), 1);

    m_list->clear();
    const int n = 5000;
    for (int i = 0; i < n; ++i)
        m_list->addItem(numbered(i));
    m_list->setListIndex(n - 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(widget->count(), 0);
    EXPECT_EQ(m_list->listIndex(), n - 2);

    m_window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return widget->count() == n; }));
    EXPECT_EQ(widget->currentRow(), n - 2);
    EXPECT_TRUE(widget->viewport()->rect().intersects(widget->visualItemRect(widget->item(n - 2))));
    // Shown, it takes new entries as they come.
    m_list->addItem("q.jpg");
    EXPECT_TRUE(QTest::qWaitFor([&] { return widget->count() == n + 1; }));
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
    QTest::mouseClick(m_list->listWidget()->viewport(), Qt::LeftButton, Qt::ShiftModifier, at);
    EXPECT_EQ(m_list->listIndex(), 2);
    QTest::mouseClick(m_list->listWidget()->viewport(), Qt::RightButton, Qt::NoModifier, at);
    ASSERT_EQ(ups.size(), 2u);
    EXPECT_EQ(ups[0].button, core::LeftButton);
    EXPECT_EQ(ups[0].shift, core::ShiftKey);
    EXPECT_DOUBLE_EQ(ups[0].x, at.x() * m_screen.tppX);
    EXPECT_DOUBLE_EQ(ups[0].y, at.y() * m_screen.tppY);
    EXPECT_EQ(ups[1].button, core::RightButton);
}

TEST_F(ImageListTest, ArrowKeysMoveTheSelectionLikeAList)
{
    for (const char *n : {"a.jpg", "b.jpg", "c.jpg"})
        m_list->addItem(n);
    m_window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    m_list->setListIndex(0);
    m_list->setFocus();
    QTest::keyClick(m_list->listWidget(), Qt::Key_Down);
    EXPECT_EQ(m_list->listIndex(), 1);
    QTest::keyClick(m_list->listWidget(), Qt::Key_Down);
    QTest::keyClick(m_list->listWidget(), Qt::Key_Down);
    EXPECT_EQ(m_list->listIndex(), 2);
    QTest::keyClick(m_list->listWidget(), Qt::Key_Up);
    EXPECT_EQ(m_list->listIndex(), 1);
    ASSERT_EQ(m_list->listWidget()->selectedItems().size(), 1);
    EXPECT_EQ(m_list->listWidget()->selectedItems().first()->text(), "b.jpg");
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
