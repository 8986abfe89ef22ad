#pragma once

#include <optional>
#include <string>
#include <string_view>

// Conversion between the settings file's code page 932 bytes and Unicode text.
// Text is UTF-32 here (one element per character) so that cutting by character
// count is plain indexing; UTF-8 is what the rest of the program holds.

namespace settings {

// Every byte is converted: a zero byte gives U+0000, each byte of an invalid or
// truncated sequence gives U+FFFD and conversion goes on.
std::u32string cp932ToText(std::string_view bytes);

// nullopt when a character has no code page 932 form of its own (U+20BB7, emoji,
// U+00A5, which would come back as a backslash).
std::optional<std::string> textToCp932(std::u32string_view text);
// Same for UTF-8 input; malformed UTF-8 cannot be carried either.
std::optional<std::string> utf8ToCp932(std::string_view utf8);

// Malformed input or code points outside Unicode become U+FFFD.
std::string textToUtf8(std::u32string_view text);
std::u32string utf8ToText(std::string_view utf8);

} // namespace settings
