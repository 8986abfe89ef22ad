#pragma once

#include "core/environment.h"

#include <QMimeData>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

// Helpers for tests of windows and controls: folder trees standing for drives,
// environments built from them, synthesized drops.

namespace imaging { class PictureProvider; }

namespace windowtest {

// A temporary folder tree. Paths are absolute, without a trailing "/".
class FolderTree {
public:
    FolderTree();
    bool valid() const { return m_dir.isValid(); }
    std::string path(const std::string &relative = std::string()) const;
    bool makeFolder(const std::string &relative);   // with its parents
    bool makeFile(const std::string &relative);

private:
    QTemporaryDir m_dir;
};

// Drives from the given roots, 15 twips per pixel unless told otherwise, Qt windows
// whose pictures come from the given provider (decoded on the spot without one).
core::Environment environment(std::vector<std::string> roots, double tppX = 15.0, double tppY = 15.0,
                              std::shared_ptr<imaging::PictureProvider> pictures = nullptr);

// Changes the working folder for the life of the object.
class WorkingFolder {
public:
    explicit WorkingFolder(const std::string &folder);
    ~WorkingFolder();

private:
    QString m_saved;
};

std::unique_ptr<QMimeData> fileUrls(const std::vector<std::string> &paths);
std::unique_ptr<QMimeData> plainText(const QString &text);

// What a widget did with a drag and its drop, sent to the middle of the widget.
struct DropOutcome {
    bool enterAccepted = false;
    bool dropAccepted = false;
};
DropOutcome dragAndDrop(QWidget *target, const QMimeData *data);

} // namespace windowtest
