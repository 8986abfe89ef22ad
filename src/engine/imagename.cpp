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

} // namespace engine
