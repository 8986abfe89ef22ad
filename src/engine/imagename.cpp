/*
 * Classifies names and dropped paths: a name by the chosen formats alone, and a path first by its
 * file attributes, then by its name.
 */
#include "engine/imagename.h"

#include "core/pictureformat.h"

namespace engine {

bool IsImageName(const std::string &name, core::FormatChoice formats)
{
    return core::isPictureName(name, formats);
}

DropTarget dropTarget(const core::FileSystem &files, const std::string &path, core::FormatChoice formats)
{
    const int attributes = files.attributes(path);
    // Attributes are compared for equality, so a value carrying other flags besides directory or
    // file yields Nothing.
    if (attributes == core::AttributeDirectory)
        return DropTarget::Folder;
    if (attributes == core::AttributeFile && IsImageName(path, formats))
        return DropTarget::Picture;
    return DropTarget::Nothing;
}

} // namespace engine
