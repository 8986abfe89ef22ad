#pragma once

#include "core/filesystem.h"
#include "core/pictureformat.h"
#include "settings/settingsfile.h"

#include <optional>
#include <string>

namespace engine {

// The picture a start will likely show first, as the settings tell before any
// window exists: the remembered picture in the remembered folder, when its name
// is a picture's; "" otherwise. The start may still show another (the folder no
// longer holds it, or cannot be opened), so this is only a hint.
std::string rememberedPicture(const settings::SettingsFile &settings, const std::string &programFolder,
                              core::FormatChoice formats);

// The picture a start given a path to open will likely show first: a picture
// file given is opened as a drop of it is, and shown; a folder given shows a
// picture only its listing will name, so "". Without a path, or with one that
// cannot be opened, the remembered picture.
std::string firstPicture(const settings::SettingsFile &settings, const std::string &programFolder,
                         const core::FileSystem &files, const std::optional<std::string> &given,
                         core::FormatChoice formats);

} // namespace engine
