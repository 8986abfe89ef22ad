#pragma once

#include <string>

namespace engine {

// True when the name's last three characters, ASCII letters lower-cased, are jpg, bmp, ico or gif.
bool IsImageName(const std::string &name);

} // namespace engine
