/*
 * Shows the drive table's roots in a combo box and hands the chosen drive out as a bracketed
 * token. Each entry's data holds the root's bytes, so findData matches a root exactly even where
 * the shown text lost some. The user's picks reach onChange through currentIndexChanged. setDrive
 * changes the index with signals blocked and raises the change itself, so each change is reported
 * once.
 */
#include "qt/qtdriveselector.h"

#include "core/environment.h"
#include "qt/firstshow.h"
#include "system/processfolders.h"

#include <QSignalBlocker>
#include <QStyle>

namespace qt {

QtDriveSelector::QtDriveSelector(QWidget *parent, core::Environment &env)
    : QtControl<core::DriveSelector>(new QComboBox(parent), env.screen()), m_env(env)
{
    QComboBox *box = combo();
    box->setCursor(Qt::IBeamCursor);
    box->setAttribute(Qt::WA_NoMousePropagation);
    // Each entry keeps its root's bytes: the text shown may have lost some.
    for (const std::string &root : env.drives().roots())
        box->addItem(QString::fromStdString(root), QByteArray::fromStdString(root));
    whenFirstShown(box, [box] {
        const QIcon icon = box->style()->standardIcon(QStyle::SP_DriveHDIcon);
        for (int i = 0; i < box->count(); ++i)
            box->setItemIcon(i, icon);
    });

    // Starts on the drive of the working folder, else on the drive of "/".
    const core::DriveTable &drives = env.drives();
    std::string start = drives.driveOf(os::workingFolder());
    if (start.empty())
        start = drives.driveOf("/");
    const int index = indexOf(start);
    // When neither starting drive has an entry, the first entry is taken, or none (-1) when the
    // box is empty.
    box->setCurrentIndex(index >= 0 ? index : (box->count() > 0 ? 0 : -1));

    // Only the user's picks arrive here: assignments block the box's signals.
    QObject::connect(box, &QComboBox::currentIndexChanged, box, [this](int) { raiseChange(); });
    watch(nullptr, nullptr, nullptr);
}

int QtDriveSelector::indexOf(const std::string &root) const
{
    return combo()->findData(QByteArray::fromStdString(root));
}

std::string QtDriveSelector::tokenFor(const std::string &root)
{
    return "[" + root + "]";
}

std::optional<std::string> QtDriveSelector::rootOfToken(const std::string &text)
{
    // A token is at least the two brackets: "[/]" gives "/", while "[]" gives an empty root, which
    // setDrive then refuses.
    if (text.size() < 2 || text.front() != '[' || text.back() != ']')
        return std::nullopt;
    return text.substr(1, text.size() - 2);
}

std::string QtDriveSelector::drive() const
{
    const int index = combo()->currentIndex();
    if (index < 0)
        return std::string();
    return tokenFor(combo()->itemData(index).toByteArray().toStdString());
}

bool QtDriveSelector::setDrive(const std::string &path)
{
    std::string root;
    if (const auto tokenRoot = rootOfToken(path))
        root = *tokenRoot;
    else
        root = m_env.drives().driveOf(path);
    if (root.empty())
        return false;
    const int index = indexOf(root);
    if (index < 0)
        return false;
    // Asking for the drive already shown succeeds without raising a change.
    if (index == combo()->currentIndex())
        return true;
    {
        // Blocked so the connection does not call raiseChange a second time for the same change.
        const QSignalBlocker blocker(combo());
        combo()->setCurrentIndex(index);
    }
    raiseChange();
    return true;
}

void QtDriveSelector::raiseChange()
{
    if (onChange) {
        core::Handler handler = onChange;   // the handler may replace itself
        handler();
    }
}

} // namespace qt
