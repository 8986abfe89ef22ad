#pragma once

#include "core/filesystem.h"
#include "core/pictureformat.h"

#include <string>

namespace engine {

// True when the name is a picture's under the formats chosen (core::isPictureName).
bool IsImageName(const std::string &name, core::FormatChoice formats);

// What a dropped path opens, by its attributes and its name: a folder, a picture
// in its folder, or nothing.
enum class DropTarget { Folder, Picture, Nothing };
DropTarget dropTarget(const core::FileSystem &files, const std::string &path, core::FormatChoice formats);

} // namespace engine
