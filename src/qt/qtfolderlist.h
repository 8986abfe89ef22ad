#pragma once

#include "qt/qtcontrol.h"

#include <QListWidget>
#include <QMetaObject>

#include <string>
#include <vector>

// The folder list: the open folder's ancestors from "/" down, the open folder, then
// its subfolders. Entry indices follow the open folder: -1 is the open folder,
// 0 and up its subfolders, -2 its parent, -3 the parent's parent and so on.

namespace core { class Environment; }

namespace qt {

class QtFolderList : public QtControl<core::FolderList> {
public:
    QtFolderList(QWidget *parent, core::Environment &env);

    std::string path() const override { return m_path; }
    bool setPath(const std::string &folderOrDrive) override;
    int listIndex() const override;
    std::string list(int index) const override;

    QListWidget *listWidget() const { return static_cast<QListWidget *>(m_widget); }

private:
    class KeyAndMouse;

    bool open(const std::string &folder);
    void fill();
    void showIcons();   // open folders and the rest, from the icon theme
    void openHighlighted();

    core::Environment &m_env;
    std::string m_path;
    std::vector<std::string> m_entries;   // full paths, one per row
    int m_openRow = -1;
    bool m_iconsShown = false;   // the list has been on screen: its rows carry icons
};

} // namespace qt
