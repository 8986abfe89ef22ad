#include "engine/imagename.h"

#include "core/pictureformat.h"
#include "system/fileattributes.h"

namespace engine {

bool IsImageName(const std::string &name)
{
    return core::formatOfName(name).has_value();
}

DropTarget dropTarget(const std::string &path)
{
    const int attributes = os::fileAttributes(path);
    if (attributes == os::AttributeDirectory)
        return DropTarget::Folder;
    if (attributes == os::AttributeFile && IsImageName(path))
        return DropTarget::Picture;
    return DropTarget::Nothing;
}

std::string fullNameIn(const std::string &folder, const std::string &name)
{
    std::size_t end = folder.size();
    while (end > 0 && folder[end - 1] == '/')
        --end;
    return folder.substr(0, end) + "/" + name;
}

} // namespace engine
