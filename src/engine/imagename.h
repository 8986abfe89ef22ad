#pragma once

#include <string>

namespace engine {

// True when the name ends in one of the picture formats' endings (core::formatOfName).
bool IsImageName(const std::string &name);

} // namespace engine
