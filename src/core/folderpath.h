#pragma once

#include <string>
#include <string_view>

// Folder paths as the drives and the folder list compare them: bytes, never decoded.

namespace core {

// An absolute path without "." and ".." components, repeated slashes or a trailing
// slash ("/a//b/./c/../" gives "/a/b", "/.." gives "/"). Only the text is looked at:
// ".." after a symbolic link goes up in the text, not in the link's target. A path
// that does not begin with "/" is returned as it is.
std::string cleanPath(std::string_view path);

// The folder part of a file's full name, as the folder list names it ("/" for a file in
// the root), and the name after it; "" for the folder when there is no "/".
std::string folderPart(std::string_view path);
std::string namePart(std::string_view path);

// The full name of an entry of a folder. A folder may end in separators (the
// root "/", a folder written so in the settings file): the folder part is what
// stands before them.
std::string fullNameIn(std::string_view folder, std::string_view name);

} // namespace core
