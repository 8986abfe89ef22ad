#pragma once

#include <string>

namespace os {

// Opens a file for reading only when it is a regular file. The open does not block,
// so a FIFO or a device standing where a file is expected cannot stop the caller;
// reads on the descriptor block as usual. -1 otherwise, with errno telling why:
// EISDIR for a folder, EINVAL for any other kind of file.
int openRegularFile(const std::string &path);

} // namespace os
