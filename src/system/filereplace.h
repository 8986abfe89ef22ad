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

// A new file: what it holds is the user's own (what they looked at), so only they may read it.
constexpr mode_t NewFileMode = 0600;

// Why a write was not even begun; each says so in its message.
enum class WriteRefused {
    LinkOfAnotherUser = 1,   // a symbolic link that neither the user nor root made
    FileOfAnotherUser,       // the file belongs to another user
};
std::error_code make_error_code(WriteRefused reason);

// Makes content the whole content of the file at path, creating it with
// NewFileMode when missing. Through a symbolic link the file it names is written
// and the link stays, but only through the user's own links and root's (trustedLink):
// the folder may be another user's, who could point a link of theirs at any file of
// the user's.
// A file that exists must be the user's own and a regular file; it keeps its
// group, mode and hard links. The exit signals are held while it is written, so a
// second one cannot end the program half way through.
//
// Where the folder takes a new file, the content goes into a temporary file that
// is renamed over the file. The file is rewritten in place instead when it has
// other hard links, when its group cannot be given to a new file, or when only the
// file, not its folder, may be written. No temporary file outlives the call; where
// the file system allows, it has no name while the content is written, so a kill
// then leaves nothing behind either, and a named one is made for the user alone
// until it has the file's group and mode. Only a kill in the instant between naming
// it and the rename leaves it; the next write removes the temporary files of this
// file whose writers have ended.
std::error_code replaceFileContent(const std::string &path, const FileContent &content);

} // namespace os

template <>
struct std::is_error_code_enum<os::WriteRefused> : std::true_type {};
