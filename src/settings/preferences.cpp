/*
 * Reads the preferences file. readPreferences gets the bytes through ProfileFile, and
 * parsePreferences checks that they are UTF-8, then takes them line by line. Each line is cut at
 * its first "#", trimmed, and split at its first "="; formats is the only key it knows. broken()
 * makes a result of the defaults with a single complaint, so a structural error on any line
 * discards what earlier lines set.
 */
#include "settings/preferences.h"

#include "core/texts.h"
#include "settings/profilefile.h"

#include <optional>
#include <system_error>

namespace settings {

namespace {

// Whether the bytes are UTF-8: shortest forms only, no surrogates, nothing past U+10FFFF.
bool isUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        int follow = 0;
        char32_t c = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            follow = 1;
            c = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            follow = 2;
            c = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            follow = 3;
            c = lead & 0x07;
        } else {
            return false;
        }
        // The text ends inside a sequence: a lone E3 as the last byte has size - i = 1, which is
        // not more than its 2 follow bytes.
        if (text.size() - i <= std::size_t(follow))
            return false;
        for (int k = 1; k <= follow; ++k) {
            const unsigned char b = static_cast<unsigned char>(text[i + k]);
            if ((b & 0xC0) != 0x80)
                return false;
            c = c << 6 | (b & 0x3F);
        }
        // least is indexed by follow. A three-byte form must reach U+0800, so E0 80 80, which
        // decodes to 0, is overlong and refused.
        const char32_t least[] = {0, 0x80, 0x800, 0x10000};
        if (c < least[follow] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return false;
        i += std::size_t(follow) + 1;
    }
    return true;
}

std::string_view trimmed(std::string_view text)
{
    // The carriage return is among the blanks, so CRLF line ends trim away. An all-blank text
    // gives an empty view.
    constexpr std::string_view Blanks = " \t\r";
    const std::size_t first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

std::string lineLabel(int number)
{
    return "line " + std::to_string(number) + ": ";
}

PreferencesRead broken(std::string why)
{
    PreferencesRead read;
    read.complaints.push_back(std::move(why) + "; the defaults are used");
    return read;
}

} // namespace

PreferencesRead parsePreferences(std::string_view text)
{
    if (!isUtf8(text))
        return broken("not UTF-8 text");
    PreferencesRead read;
    int number = 0;
    while (!text.empty()) {
        ++number;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack a newline: npos takes the rest and empties the text, which ends
        // the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Everything from the first "#" is a comment, so a value cannot hold a "#".
        line = trimmed(line.substr(0, line.find('#')));
        if (line.empty())
            continue;
        // Split at the first "=": "a = b = c" gives the key "a" and the value "b = c".
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            return broken(lineLabel(number) + "not \"key = value\"");
        const std::string_view key = trimmed(line.substr(0, equals));
        const std::string_view value = trimmed(line.substr(equals + 1));
        if (key.empty())
            return broken(lineLabel(number) + "no key before \"=\"");
        if (key == texts::KeyFormats) {
            const std::optional<core::FormatChoice> formats = texts::formatChoice(value);
            if (!formats)
                return broken(lineLabel(number) + "formats is \"" + std::string(texts::FormatsClassic)
                              + "\" or \"" + std::string(texts::FormatsAll) + "\", not \"" + std::string(value)
                              + "\"");
            // A repeated formats line overwrites the earlier one, so the last one wins.
            read.preferences.formats = *formats;
        } else {
            read.complaints.push_back(lineLabel(number) + "unknown key \"" + std::string(key) + "\", ignored");
        }
    }
    return read;
}

PreferencesRead readPreferences(const std::string &path)
{
    std::string text;
    const std::error_code error = ProfileFile(path).read(text);
    // A missing file is no error: the defaults come back with no complaint.
    if (error == std::errc::no_such_file_or_directory)
        return {};
    PreferencesRead read = error ? broken("cannot be read (" + error.message() + ")") : parsePreferences(text);
    // The path is added here, after parsing, so broken-file and unknown-key lines both carry it.
    for (std::string &complaint : read.complaints)
        complaint = path + ": " + complaint;
    return read;
}

} // namespace settings
