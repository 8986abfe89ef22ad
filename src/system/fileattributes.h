#pragma once

#include <string>

namespace os {

enum FileAttribute { AttributeDirectory = 16, AttributeFile = 32, AttributeOther = -1 };

// 16 for a folder, 32 for a regular file, -1 for anything else or a path that cannot be queried.
int fileAttributes(const std::string &path);

} // namespace os
