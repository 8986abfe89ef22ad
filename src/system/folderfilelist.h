#pragma once

#include "core/controls.h"

#include <string>
#include <vector>

namespace os {

// The hidden file list: the regular files of one folder, hidden (dot) files
// left out, sorted by compareNames. Reads the folder once per setPath.
class FolderFileList : public core::FileList {
public:
    bool setPath(const std::string &folder) override;
    std::string path() const override { return m_path; }
    int count() const override { return int(m_names.size()); }
    std::string item(int index) const override;

private:
    std::string m_path;
    std::vector<std::string> m_names;
};

} // namespace os
