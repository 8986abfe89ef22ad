#include "qt/qtfolderlist.h"

#include "core/environment.h"
#include "core/folderpath.h"
#include "qt/firstshow.h"
#include "qt/qtdriveselector.h"
#include "system/folderreading.h"
#include "system/processfolders.h"

#include <QKeyEvent>
#include <QStyle>

#include <algorithm>

namespace qt {

namespace {

// The visible subfolders of a folder in the file lists' name order; false when
// the folder cannot be opened and read.
bool readSubfolders(const std::string &folder, std::vector<std::string> &names)
{
    const std::shared_ptr<const os::FolderReading> reading = os::readFolder(folder);
    if (!reading)
        return false;
    names = reading->folders;
    return true;
}

} // namespace

// Enter opens the highlighted entry; the right button must not move the highlight,
// which the view switch reads as the user's pending choice.
class QtFolderList::KeyAndMouse : public QObject {
public:
    KeyAndMouse(QtFolderList *list, QObject *parent) : QObject(parent), m_list(list) {}

    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_list->openHighlighted();
                return true;
            }
            return false;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            return static_cast<QMouseEvent *>(event)->button() == Qt::RightButton;
        default:
            return false;
        }
    }

private:
    QtFolderList *m_list;
};

QtFolderList::QtFolderList(QWidget *parent, core::Environment &env)
    : QtControl<core::FolderList>(new QListWidget(parent), env.screen()), m_env(env)
{
    QListWidget *lw = listWidget();
    lw->setCursor(Qt::IBeamCursor);
    lw->viewport()->setCursor(Qt::IBeamCursor);
    lw->setAttribute(Qt::WA_NoMousePropagation);
    lw->setSelectionMode(QAbstractItemView::SingleSelection);
    lw->setEditTriggers(QAbstractItemView::NoEditTriggers);

    // Installed before watch(), so it runs after the forwarding of the mouse to onMouseDown.
    auto *filter = new KeyAndMouse(this, lw);
    lw->installEventFilter(filter);
    lw->viewport()->installEventFilter(filter);
    QObject::connect(lw, &QListWidget::itemDoubleClicked, lw,
                                       [this](QListWidgetItem *) { openHighlighted(); });
    watch(&onMouseDown, nullptr, nullptr, lw->viewport());
    whenFirstShown(lw, [this] {
        m_iconsShown = true;
        showIcons();
    });

    // Starts on the working folder, else on the current folder of the drive of "/",
    // else of the first drive that opens.
    if (open(core::cleanPath(os::workingFolder())))
        return;
    const core::DriveTable &drives = env.drives();
    const std::string rootDrive = drives.driveOf("/");
    if (!rootDrive.empty() && open(drives.currentFolder(rootDrive)))
        return;
    for (const std::string &root : drives.roots()) {
        if (open(drives.currentFolder(root)))
            return;
    }
}

bool QtFolderList::setPath(const std::string &folderOrDrive)
{
    std::string folder;
    if (const auto root = QtDriveSelector::rootOfToken(folderOrDrive)) {
        folder = m_env.drives().currentFolder(*root);
    } else {
        folder = folderOrDrive;
    }
    if (folder.empty() || folder.front() != '/')
        return false;
    const std::string before = m_path;
    if (!open(core::cleanPath(folder)))
        return false;
    if (m_path != before && onChange) {
        core::Handler handler = onChange;   // the handler may replace itself
        handler();
    }
    return true;
}

bool QtFolderList::open(const std::string &folder)
{
    std::vector<std::string> names;
    if (!readSubfolders(folder, names))
        return false;

    // Ancestors from "/" down to the folder itself, across the mount points of drives
    // nested in others, so the list can always go up. Only a folder off every drive
    // shows ancestors that lie on no drive (there is always one while "/" is a drive).
    const core::DriveTable &drives = m_env.drives();
    const bool onDrive = !drives.driveOf(folder).empty();
    std::vector<std::string> chain{folder};
    while (chain.back() != "/") {
        const std::string parent = core::folderPart(chain.back());
        if (onDrive && drives.driveOf(parent).empty())
            break;
        chain.push_back(parent);
    }
    std::reverse(chain.begin(), chain.end());

    m_entries = chain;
    m_openRow = int(chain.size()) - 1;
    for (const std::string &name : names)
        m_entries.push_back(core::fullNameIn(folder, name));
    m_path = folder;
    m_env.drives().setCurrentFolder(folder);
    fill();
    return true;
}

void QtFolderList::showIcons()
{
    QListWidget *lw = listWidget();
    const QIcon openIcon = lw->style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedIcon = lw->style()->standardIcon(QStyle::SP_DirClosedIcon);
    for (int row = 0; row < lw->count(); ++row)
        lw->item(row)->setIcon(row <= m_openRow ? openIcon : closedIcon);
}

void QtFolderList::fill()
{
    QListWidget *lw = listWidget();
    lw->clear();
    for (int row = 0; row < int(m_entries.size()); ++row) {
        const std::string &entry = m_entries[row];
        QString text;
        if (row == 0) {
            text = QString::fromStdString(entry);
        } else {
            text = QString::fromStdString(core::namePart(entry));
            text.prepend(QString(2 * std::min(row, m_openRow + 1), QLatin1Char(' ')));
        }
        lw->addItem(text);
    }
    if (m_iconsShown)
        showIcons();
    lw->setCurrentRow(m_openRow);
}

int QtFolderList::listIndex() const
{
    const int row = listWidget()->currentRow();
    if (row < 0 || row >= int(m_entries.size()))
        return -1;
    return row - m_openRow - 1;
}

std::string QtFolderList::list(int index) const
{
    const int row = index + m_openRow + 1;
    if (row < 0 || row >= int(m_entries.size()))
        return std::string();
    return m_entries[row];
}

void QtFolderList::openHighlighted()
{
    const std::string target = list(listIndex());
    if (!target.empty())
        setPath(target);
}

} // namespace qt
