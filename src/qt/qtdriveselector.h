#pragma once

#include "qt/qtcontrol.h"

#include <QComboBox>
#include <QMetaObject>

#include <optional>
#include <string>

// The drive selector: a combo box of the drive table's roots.

namespace core { class Environment; }

namespace qt {

class QtDriveSelector : public QtControl<core::DriveSelector> {
public:
    QtDriveSelector(QWidget *parent, core::Environment &env);

    std::string drive() const override;
    bool setDrive(const std::string &path) override;

    // A drive as drive() hands it out: "[root]". Never starts with "/", so it is never
    // taken for a folder path.
    static std::string tokenFor(const std::string &root);
    // The root a token names; nothing when the text is not a token.
    static std::optional<std::string> rootOfToken(const std::string &text);

private:
    QComboBox *combo() const { return static_cast<QComboBox *>(m_widget); }
    int indexOf(const std::string &root) const;   // the entry of a root, -1 when none
    void raiseChange();

    core::Environment &m_env;
};

} // namespace qt
