#pragma once

#include "settings/settingsfile.h"

#include <string>

namespace engine {

// The picture a start will likely show first, as the settings tell before any
// window exists: the remembered picture in the remembered folder, when its name
// is a picture's; "" otherwise. The start may still show another (the folder no
// longer holds it, or cannot be opened), so this is only a hint.
std::string rememberedPicture(const settings::SettingsFile &settings, const std::string &programFolder);

} // namespace engine
