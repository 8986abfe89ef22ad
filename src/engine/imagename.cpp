#include "engine/imagename.h"

#include "core/pictureformat.h"

namespace engine {

bool IsImageName(const std::string &name)
{
    return core::formatOfName(name).has_value();
}

DropTarget dropTarget(const core::FileSystem &files, const std::string &path)
{
    const int attributes = files.attributes(path);
    if (attributes == core::AttributeDirectory)
        return DropTarget::Folder;
    if (attributes == core::AttributeFile && IsImageName(path))
        return DropTarget::Picture;
    return DropTarget::Nothing;
}

} // namespace engine
