/*
 * Answers the file list's questions from one shared folder reading taken at setPath. An empty or
 * unreadable folder makes setPath return false and keeps the previous path and reading.
 */
#include "system/folderfilelist.h"

namespace os {

bool FolderFileList::setPath(const std::string &folder)
{
    if (folder.empty())
        return false;
    std::shared_ptr<const FolderReading> reading = readFolder(folder);
    if (!reading)
        return false;
    m_reading = std::move(reading);
    m_path = folder;
    return true;
}

int FolderFileList::count() const
{
    return m_reading ? int(m_reading->files.size()) : 0;
}

std::string FolderFileList::item(int index) const
{
    // An index outside 0 to count()-1, or no reading yet, gives an empty name.
    if (index < 0 || index >= count())
        return std::string();
    return m_reading->files[std::size_t(index)];
}

} // namespace os
