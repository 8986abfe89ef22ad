#pragma once

#include "core/filesystem.h"

#include <string>

namespace engine {

// True when the name ends in one of the picture formats' endings (core::formatOfName).
bool IsImageName(const std::string &name);

// What a dropped path opens, by its attributes and its name: a folder, a picture
// in its folder, or nothing.
enum class DropTarget { Folder, Picture, Nothing };
DropTarget dropTarget(const core::FileSystem &files, const std::string &path);

} // namespace engine
