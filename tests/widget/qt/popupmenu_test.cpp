/*
 * Checks that QtPopupMenu builds Qt menus from the program's menu model and keeps the two in step.
 * The fixture builds two submenus and gives each mode item a handler that marks its own group. The
 * tests check captions and order in the QActions, check marks carried to each QAction, a trigger
 * that runs a handler without changing any mark, a popup that returns before anything is chosen,
 * and a handler that replaces itself.
 */
#include "qt/qtpopupmenu.h"

#include "core/texts.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using core::MenuItem;
using qt::QtPopupMenu;
using core::Submenu;

namespace {

// The settings menu as the program builds it: two submenus whose click handlers set
// the check marks of their group.
class PopupMenuTest : public ::testing::Test {
protected:
    // Each handler captures its index by value, so each item knows which one it is. A click logs
    // that index and then sets exactly one mark in the group. For example, clicking item 2 leaves
    // the marks as false, false, true. The one-of-three behaviour comes from these handlers, not
    // from the menu.
    void SetUp() override
    {
        m_modes = m_menu.addSubmenu(texts::MenuGazouMode);
        for (const char *caption : {texts::ModeA, texts::ModeB, texts::ModeC})
            m_modeItems.push_back(m_modes->addItem(caption));
        m_styles = m_menu.addSubmenu(texts::MenuWindowStyle);
        m_window = m_styles->addItem(texts::WindowMode);
        m_fullScreen = m_styles->addItem(texts::FullScreenMode);
        for (size_t i = 0; i < m_modeItems.size(); ++i) {
            m_modeItems[i]->onClick = [this, i] {
                m_clicks.push_back(int(i));
                for (size_t j = 0; j < m_modeItems.size(); ++j)
                    m_modeItems[j]->setChecked(j == i);
            };
        }
    }

    // Reads the marks in the order the items were added, through the model's checked(), not
    // through Qt.
    std::vector<bool> modeMarks() const
    {
        std::vector<bool> marks;
        for (MenuItem *item : m_modeItems)
            marks.push_back(item->checked());
        return marks;
    }

    QtPopupMenu m_menu;
    Submenu *m_modes = nullptr;
    Submenu *m_styles = nullptr;
    std::vector<MenuItem *> m_modeItems;
    MenuItem *m_window = nullptr;
    MenuItem *m_fullScreen = nullptr;
    std::vector<int> m_clicks;
};

TEST_F(PopupMenuTest, CaptionsAndOrderAreKept)
{
    EXPECT_EQ(m_modes->caption(), texts::MenuGazouMode);
    EXPECT_EQ(m_styles->caption(), texts::MenuWindowStyle);
    EXPECT_EQ(m_modeItems[1]->caption(), texts::ModeB);
    EXPECT_EQ(m_fullScreen->caption(), texts::FullScreenMode);

    // Only the two submenus sit at the top level; their items are reached through each submenu
    // action's own QMenu.
    const QList<QAction *> top = m_menu.menu()->actions();
    ASSERT_EQ(top.size(), 2);
    EXPECT_EQ(top[0]->text().toStdString(), texts::MenuGazouMode);
    EXPECT_EQ(top[1]->text().toStdString(), texts::MenuWindowStyle);
    const QList<QAction *> styles = top[1]->menu()->actions();
    ASSERT_EQ(styles.size(), 2);
    EXPECT_EQ(styles[0]->text().toStdString(), texts::WindowMode);
    EXPECT_EQ(styles[1]->text().toStdString(), texts::FullScreenMode);
}

TEST_F(PopupMenuTest, MarksStartOffAndFollowTheLogic)
{
    EXPECT_EQ(modeMarks(), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(m_window->checked());
    m_window->setChecked(true);
    EXPECT_TRUE(m_window->checked());
    // The cast relies on every item made by QtPopupMenu being a QtMenuItem, so the test can check
    // that the mark reached the QAction.
    EXPECT_TRUE(static_cast<qt::QtMenuItem *>(m_window)->action()->isChecked());
    m_window->setChecked(false);
    EXPECT_FALSE(static_cast<qt::QtMenuItem *>(m_window)->action()->isChecked());
}

TEST_F(PopupMenuTest, ChoosingAnItemRunsItsHandlerWithoutTouchingItsMark)
{
    // No handler: the mark stays as the logic left it, checked or not.
    m_window->setChecked(true);
    m_window->trigger();
    EXPECT_TRUE(m_window->checked());
    EXPECT_TRUE(static_cast<qt::QtMenuItem *>(m_window)->action()->isChecked());
    m_fullScreen->trigger();
    EXPECT_FALSE(m_fullScreen->checked());
    EXPECT_FALSE(static_cast<qt::QtMenuItem *>(m_fullScreen)->action()->isChecked());

    // With handlers that mark their own group.
    m_modeItems[2]->trigger();
    EXPECT_EQ(m_clicks, std::vector<int>{2});
    EXPECT_EQ(modeMarks(), (std::vector<bool>{false, false, true}));
    // A trigger on an already marked item is not skipped; the handler logs the click a second
    // time.
    m_modeItems[2]->trigger();   // the marked item again: the handler runs again
    EXPECT_EQ(m_clicks, (std::vector<int>{2, 2}));
    EXPECT_EQ(modeMarks(), (std::vector<bool>{false, false, true}));
    m_modeItems[0]->trigger();
    EXPECT_EQ(modeMarks(), (std::vector<bool>{true, false, false}));
}

TEST_F(PopupMenuTest, PopupReturnsAtOnceAndAChosenItemRunsLater)
{
    // popupAtCursor must return without waiting for a choice, so no handler has run when the next
    // checks are made.
    QCursor::setPos(QPoint(100, 100));
    m_menu.popupAtCursor();
    QMenu *root = m_menu.menu();
    EXPECT_TRUE(root->isVisible());
    EXPECT_TRUE(m_clicks.empty());

    // The user opens the first submenu and picks its second item.
    QAction *modes = root->actions().at(0);
    root->setActiveAction(modes);
    QMenu *sub = modes->menu();
    // actionGeometry is in the root menu's local coordinates; adding root->pos() turns it into the
    // screen position where popup expects the submenu.
    sub->popup(root->actionGeometry(modes).topRight() + root->pos());
    QAction *modeB = sub->actions().at(1);
    QTest::mouseClick(sub, Qt::LeftButton, Qt::NoModifier, sub->actionGeometry(modeB).center());
    // The handler runs from a later event, not inside mouseClick, so the check polls the event
    // loop until the click appears.
    QTRY_COMPARE(m_clicks.size(), size_t(1));
    EXPECT_EQ(m_clicks.front(), 1);
    EXPECT_EQ(modeMarks(), (std::vector<bool>{false, true, false}));
    QTRY_VERIFY(!root->isVisible());
}

TEST_F(PopupMenuTest, HandlerMayReplaceItself)
{
    int first = 0;
    int second = 0;
    // The first handler assigns a new onClick while it is still running. The counts of 1 and 1
    // show that the second trigger ran only the replacement.
    m_window->onClick = [&] {
        ++first;
        m_window->onClick = [&] { ++second; };
    };
    m_window->trigger();
    m_window->trigger();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

} // namespace
