#pragma once

#include <optional>
#include <string>
#include <string_view>

// The profile (INI) rules over a file's whole content held in memory, as raw code
// page 932 bytes. Section and key names match with ASCII letter case ignored; every
// line a write does not own keeps its bytes.

namespace settings {

// The key's value without the blanks (spaces, tabs) around it; nothing when the
// section or the key is missing. Only the first section of that name counts.
std::optional<std::string_view> findProfileString(std::string_view text, std::string_view section,
                                                  std::string_view key);

// Replaces the key's line in place, or adds "key=value" after the section's last
// non-blank line, or adds the section at the end of the text. Lines it adds or
// replaces end in CR LF. False, with the text unchanged, for names that would not
// read back as themselves (a line break anywhere, a section name that brackets do
// not hold whole, a key that is empty, holds "=", has blanks at either end or opens
// like a section).
bool putProfileString(std::string &text, std::string_view section, std::string_view key,
                      std::string_view value);

// True when a value reads back as the same bytes: no line break, no blank at either end.
bool profileValueReadsBack(std::string_view value);

} // namespace settings
