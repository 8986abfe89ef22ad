#pragma once

#include "system/descriptor.h"

#include <sys/stat.h>

#include <string>
#include <system_error>

// Whose symbolic links a write may follow, and folders opened by that rule.

namespace os {

// A write follows a symbolic link only when the link is the user's own or root's: a
// link that another user made, in whatever folder, may point anywhere the user can write.
bool trustedLink(const struct stat &link);

// Opens the folder at path (absolute, or from the working folder) for use with the *at
// calls, following on the way only trusted links; with make, missing folders are made
// for the user alone. An untrusted link gives WriteRefused::LinkOfAnotherUser.
Descriptor openTrustedFolder(const std::string &path, bool make, std::error_code &error);

} // namespace os
