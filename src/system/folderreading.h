#pragma once

#include <memory>
#include <string>
#include <vector>

namespace os {

// A folder's visible entries, dot names left out, as one pass over the folder
// gives them: its regular files and its folders (links followed), each in
// compareNames order.
struct FolderReading {
    std::vector<std::string> files;
    std::vector<std::string> folders;
};

// Reads the folder; null when it cannot be opened or read to the end.
//
// A view's folder list and file list open the same folder one right after the
// other. So that a big folder is read once, not twice, a reading is kept for
// the next ask for the same folder, which takes it if the folder is unchanged
// since (same file system object, same modification time) and it is at most a
// second old; any other ask reads afresh.
std::shared_ptr<const FolderReading> readFolder(const std::string &folder);

} // namespace os
