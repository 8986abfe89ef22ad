#pragma once

#include "core/popupmenu.h"

#include <QAction>
#include <QMenu>
#include <QMetaObject>

#include <memory>
#include <string>
#include <vector>

// The popup menu on QMenu. Check marks belong to the logic: choosing an item never
// toggles its mark by itself.

namespace qt {

class QtMenuItem : public core::MenuItem {
public:
    explicit QtMenuItem(QAction *action);
    ~QtMenuItem() override;

    std::string caption() const override;
    bool checked() const override;
    void setChecked(bool on) override;
    void trigger() override;

    QAction *action() const { return m_action; }

private:
    QAction *m_action;   // owned by its menu
    bool m_checked = false;
    QMetaObject::Connection m_triggered;
};

class QtSubmenu : public core::Submenu {
public:
    explicit QtSubmenu(QMenu *menu);

    std::string caption() const override;
    core::MenuItem *addItem(const std::string &caption) override;

    QMenu *menu() const { return m_menu; }

private:
    QMenu *m_menu;   // owned by the popup's root menu
    std::vector<std::unique_ptr<QtMenuItem>> m_items;
};

class QtPopupMenu : public core::PopupMenu {
public:
    explicit QtPopupMenu(const std::string &caption = std::string());
    ~QtPopupMenu() override;

    std::string caption() const override;
    core::Submenu *addSubmenu(const std::string &caption) override;
    void popupAtCursor() override;

    QMenu *menu() const { return m_root.get(); }

private:
    std::unique_ptr<QMenu> m_root;
    std::vector<std::unique_ptr<QtSubmenu>> m_submenus;
};

} // namespace qt
