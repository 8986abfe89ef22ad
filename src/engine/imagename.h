#pragma once

#include <string>

namespace engine {

// True when the name ends in one of the picture formats' endings (core::formatOfName).
bool IsImageName(const std::string &name);

// What a dropped path opens, by its attributes and its name: a folder, a picture
// in its folder, or nothing.
enum class DropTarget { Folder, Picture, Nothing };
DropTarget dropTarget(const std::string &path);

// The full name of an entry of a folder. A folder may end in separators (the
// root "/", a folder written so in the settings file): the folder part is what
// stands before them.
std::string fullNameIn(const std::string &folder, const std::string &name);

} // namespace engine
