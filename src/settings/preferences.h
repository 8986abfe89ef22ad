#pragma once

#include "core/pictureformat.h"

#include <string>
#include <string_view>
#include <vector>

// The preferences file: the program's own choices beyond the settings file, whose
// format and keys stay as they are. UTF-8 text, one "key = value" a line, blanks
// around either allowed, "#" starting a comment that runs to the end of its line.

namespace settings {

struct Preferences {
    core::FormatChoice formats = core::FormatChoice::Classic;   // key "formats": classic or all
};

// What a read gave: the preferences, and one line for stderr about each thing that was
// not taken (an unknown key is skipped; a broken file gives the defaults and only the
// line that says why).
struct PreferencesRead {
    Preferences preferences;
    std::vector<std::string> complaints;
};

// The preferences in a file's text. It is broken when it is not UTF-8, when a line
// that is neither blank nor a comment holds no "=" or no key, or when a known key
// has a value it does not take.
PreferencesRead parsePreferences(std::string_view text);

// The preferences in the file: the defaults, without a word, when there is none; the
// defaults and why when it cannot be read. Each complaint begins with the file's path.
PreferencesRead readPreferences(const std::string &path);

} // namespace settings
