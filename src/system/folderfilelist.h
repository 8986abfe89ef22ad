#pragma once

#include "core/controls.h"
#include "system/folderreading.h"

#include <memory>
#include <string>

namespace os {

// The hidden file list: the regular files of one folder, hidden (dot) files
// left out, sorted by compareNames. Reads the folder once per setPath
// (readFolder: a reading the folder list just made serves).
class FolderFileList : public core::FileList {
public:
    bool setPath(const std::string &folder) override;
    std::string path() const override { return m_path; }
    int count() const override;
    std::string item(int index) const override;

private:
    std::string m_path;
    std::shared_ptr<const FolderReading> m_reading;
};

} // namespace os
