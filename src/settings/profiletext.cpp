#include "settings/profiletext.h"

#include <algorithm>

namespace settings {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// First byte of a double-byte character; its second byte may look like ASCII
// ('A', ']', '\\'), so scans and case folding must step over it.
bool isLeadByte(char c)
{
    const auto b = static_cast<unsigned char>(c);
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

char foldAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

std::string_view trimBlanks(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Names compare with ASCII letter case ignored; double-byte characters exactly.
bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (isLeadByte(a[i])) {
            if (a[i] != b[i])
                return false;
            if (i + 1 < a.size()) {
                ++i;
                if (a[i] != b[i])
                    return false;
            }
        } else if (foldAscii(a[i]) != foldAscii(b[i])) {
            return false;
        }
    }
    return true;
}

struct Line {
    std::size_t begin = 0;  // first byte
    std::size_t end = 0;    // end of the text, before CR LF or LF
    std::size_t next = 0;   // first byte of the following line
    bool hasBreak = false;  // ends in LF (the last line of a file may not)
};

class LineCursor {
public:
    explicit LineCursor(std::string_view text) : m_text(text) {}

    bool next(Line &line)
    {
        if (m_pos >= m_text.size())
            return false;
        line.begin = m_pos;
        const std::size_t lf = m_text.find('\n', m_pos);
        line.hasBreak = lf != std::string_view::npos;
        line.end = line.hasBreak ? lf : m_text.size();
        line.next = line.hasBreak ? lf + 1 : m_text.size();
        if (line.end > line.begin && m_text[line.end - 1] == '\r')
            --line.end;
        m_pos = line.next;
        return true;
    }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
};

// The name of a section line "[name]", blanks around it removed.
std::optional<std::string_view> sectionName(std::string_view line)
{
    std::size_t i = 0;
    while (i < line.size() && isBlank(line[i]))
        ++i;
    if (i == line.size() || line[i] != '[')
        return std::nullopt;
    const std::size_t start = ++i;
    while (i < line.size() && line[i] != ']')
        i += (isLeadByte(line[i]) && i + 1 < line.size()) ? 2 : 1;
    return trimBlanks(line.substr(start, std::min(i, line.size()) - start));
}

struct Entry {
    std::string_view key;
    std::string_view value;
};

// A "key=value" line; '=' (0x3D) is never the second byte of a character.
std::optional<Entry> entryOf(std::string_view line)
{
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos)
        return std::nullopt;
    return Entry{trimBlanks(line.substr(0, eq)), trimBlanks(line.substr(eq + 1))};
}

struct Location {
    bool sectionFound = false;
    bool keyFound = false;
    Line keyLine;
    std::string_view value;
    std::size_t appendAt = 0;       // after the section's last non-blank line
    bool appendNeedsBreak = false;  // that line ends the text without an LF
};

// One pass up to the key or the end of the first section of that name; later
// sections of the same name are never looked at.
Location locate(std::string_view text, std::string_view section, std::string_view key)
{
    Location found;
    LineCursor cursor(text);
    Line line;
    while (cursor.next(line)) {
        const std::string_view content = text.substr(line.begin, line.end - line.begin);
        const std::optional<std::string_view> name = sectionName(content);
        if (!found.sectionFound) {
            if (name && sameName(*name, section)) {
                found.sectionFound = true;
                found.appendAt = line.next;
                found.appendNeedsBreak = !line.hasBreak;
            }
            continue;
        }
        if (name)
            break;
        if (trimBlanks(content).empty())
            continue;
        found.appendAt = line.next;
        found.appendNeedsBreak = !line.hasBreak;
        const std::optional<Entry> entry = entryOf(content);
        if (entry && sameName(entry->key, key)) {
            found.keyFound = true;
            found.keyLine = line;
            found.value = entry->value;
            break;
        }
    }
    return found;
}

bool hasLineBreak(std::string_view s)
{
    return s.find_first_of("\r\n") != std::string_view::npos;
}

// Names that would not read back as themselves are refused rather than written.
bool writableNames(std::string_view section, std::string_view key, std::string_view value)
{
    if (hasLineBreak(section) || hasLineBreak(key) || hasLineBreak(value))
        return false;
    const std::string header = "[" + std::string(section) + "]";
    const std::optional<std::string_view> parsed = sectionName(header);
    if (!parsed || *parsed != section || parsed->size() + 2 != header.size())
        return false;
    return !key.empty() && trimBlanks(key) == key && key.find('=') == std::string_view::npos
           && key.front() != '[';
}

// Ends the text's last line when it has no LF. A CR already there gets its LF: with
// another CR LF the line would read with a CR at its end.
void endLastLine(std::string &text)
{
    if (!text.empty() && text.back() != '\n')
        text += text.back() == '\r' ? "\n" : "\r\n";
}

} // namespace

std::optional<std::string_view> findProfileString(std::string_view text, std::string_view section,
                                                  std::string_view key)
{
    const Location found = locate(text, section, key);
    if (!found.keyFound)
        return std::nullopt;
    return found.value;
}

bool putProfileString(std::string &text, std::string_view section, std::string_view key,
                      std::string_view value)
{
    if (!writableNames(section, key, value))
        return false;
    const std::string line = std::string(key) + "=" + std::string(value) + "\r\n";
    const Location found = locate(text, section, key);
    if (found.keyFound) {
        text.replace(found.keyLine.begin, found.keyLine.next - found.keyLine.begin, line);
    } else if (found.sectionFound && !found.appendNeedsBreak) {
        text.insert(found.appendAt, line);
    } else if (found.sectionFound) {
        endLastLine(text);
        text += line;
    } else {
        endLastLine(text);
        text += "[";
        text += section;
        text += "]\r\n";
        text += line;
    }
    return true;
}

bool profileValueReadsBack(std::string_view value)
{
    return !hasLineBreak(value) && trimBlanks(value) == value;
}

} // namespace settings
