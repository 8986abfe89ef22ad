#pragma once

#include <sys/types.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <system_error>

// Giving a file new content in one step, so that a crash, a kill or a full disk
// leaves the old content or the new one, wherever the file's folder allows it.

namespace os {

// A file's content, in pieces written one after another.
using FileContent = std::initializer_list<std::string_view>;

// Anyone may read and write a new file, as far as the umask allows.
constexpr mode_t SharedFileMode = 0666;

// Makes content the whole content of the file at path, creating it with
// newFileMode (narrowed by the umask) when missing. Through a symbolic link the
// file it names is written and the link stays. A file that exists keeps its
// owner, group, mode and hard links, and must be a regular file.
//
// Where the folder takes a new file, the content goes into a temporary file that
// is renamed over the file. The file is rewritten in place instead when it has
// other hard links, when its owner or group cannot be given to a new file, or when
// only the file, not its folder, may be written. No temporary file outlives the call;
// where the file system allows, it has no name while the content is written, so a
// kill then leaves nothing behind either. Only a kill in the instant between naming
// it and the rename leaves it; the next write removes the temporary files of this
// file whose writers have ended.
std::error_code replaceFileContent(const std::string &path, const FileContent &content,
                                   mode_t newFileMode = SharedFileMode);

} // namespace os
