/*
 * Adapts QMenu and QAction to the core popup-menu interfaces. A QtPopupMenu owns a root QMenu,
 * each QtSubmenu wraps a menu added to that root, and each QtMenuItem wraps an action added to a
 * submenu. The wrappers are owned through vectors of unique pointers, while the Qt menus and
 * actions belong to their parent menus. An item's mark lives in m_checked and is written back
 * after every trigger, so a choice only runs the handler.
 */
#include "qt/qtpopupmenu.h"

#include <QCursor>

namespace qt {

QtMenuItem::QtMenuItem(QAction *action)
    : m_action(action)
{
    m_action->setCheckable(true);
    m_action->setChecked(false);
    // The lambda captures this, so it must not outlive the wrapper, which the destructor ensures
    // by disconnecting.
    m_triggered = QObject::connect(m_action, &QAction::triggered, m_action, [this] {
        // QAction flips a checkable item before it reports the choice; put the mark back.
        m_action->setChecked(m_checked);
        if (onClick) {
            core::Handler handler = onClick;   // the handler may replace itself
            handler();
        }
    });
}

QtMenuItem::~QtMenuItem()
{
    // The action belongs to its menu and can outlive this wrapper, so the connection is cut before
    // the lambda's this dangles.
    QObject::disconnect(m_triggered);
}

std::string QtMenuItem::caption() const
{
    return m_action->text().toStdString();
}

bool QtMenuItem::checked() const
{
    return m_checked;
}

void QtMenuItem::setChecked(bool on)
{
    m_checked = on;
    m_action->setChecked(on);
}

void QtMenuItem::trigger()
{
    m_action->trigger();
}

QtSubmenu::QtSubmenu(QMenu *menu)
    : m_menu(menu)
{
}

std::string QtSubmenu::caption() const
{
    return m_menu->title().toStdString();
}

core::MenuItem *QtSubmenu::addItem(const std::string &caption)
{
    m_items.push_back(std::make_unique<QtMenuItem>(m_menu->addAction(QString::fromStdString(caption))));
    return m_items.back().get();
}

QtPopupMenu::QtPopupMenu(const std::string &caption)
    : m_root(std::make_unique<QMenu>(QString::fromStdString(caption)))
{
}

std::string QtPopupMenu::caption() const
{
    return m_root->title().toStdString();
}

QtPopupMenu::~QtPopupMenu()
{
    // The wrappers go first; the root menu then deletes the submenus and actions.
    m_submenus.clear();
}

core::Submenu *QtPopupMenu::addSubmenu(const std::string &caption)
{
    m_submenus.push_back(std::make_unique<QtSubmenu>(m_root->addMenu(QString::fromStdString(caption))));
    return m_submenus.back().get();
}

void QtPopupMenu::popupAtCursor()
{
    // QMenu::popup returns at once; the choice arrives later through the actions' triggered
    // signals.
    m_root->popup(QCursor::pos());
}


} // namespace qt
