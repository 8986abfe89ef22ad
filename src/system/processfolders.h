#pragma once

#include <string>

namespace os {

// The folders of the running program, byte for byte as the file system names
// them (a name that is not UTF-8 stays as it is); "" when they cannot be told.
std::string workingFolder();
std::string programFolder();   // the folder of the program's own file

} // namespace os
