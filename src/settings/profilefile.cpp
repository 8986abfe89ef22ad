#include "settings/profilefile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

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
    bool appendNeedsBreak = false;  // that line is the file's last and has no LF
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

enum class FileState { Read, Missing, Failed };

FileState readWholeFile(const std::string &path, std::string &content)
{
    content.clear();
    // Non-blocking open so that a pipe standing in the file's place cannot hang us;
    // only a regular file counts as the settings file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return (errno == ENOENT) ? FileState::Missing : FileState::Failed;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return FileState::Failed;
    }
    if (st.st_size > 0)
        content.reserve(std::size_t(st.st_size));
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            ::close(fd);
            content.clear();
            return FileState::Failed;
        }
        if (got == 0)
            break;
        content.append(chunk, std::size_t(got));
    }
    ::close(fd);
    return FileState::Read;
}

bool writeAll(int fd, std::string_view data)
{
    while (!data.empty()) {
        const ssize_t put = ::write(fd, data.data(), data.size());
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        data.remove_prefix(std::size_t(put));
    }
    return true;
}

// Writes the content beside the file and renames it over the file, so that a
// crash or a full disk leaves either the old or the new file, never a stub.
bool replaceFile(const std::string &path, std::string_view content)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path target(path);
    // Through a symbolic link, replace the file it names and keep the link.
    if (fs::is_symlink(target, ec)) {
        const fs::path resolved = fs::canonical(target, ec);
        if (!ec)
            target = resolved;
    }
    fs::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";

    static std::atomic<unsigned> serial{0};
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = (folder / ("." + target.filename().string() + "." + std::to_string(::getpid())
                          + "." + std::to_string(serial++) + ".tmp"))
                   .string();
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;

    struct stat old {};
    if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(fd, old.st_mode & 07777);

    bool ok = writeAll(fd, content) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok)
        ok = ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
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

} // namespace

ProfileFile::ProfileFile(std::string path) : m_path(std::move(path)) {}

std::size_t ProfileFile::readString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, char *buffer,
                                    std::size_t bufferSize) const
{
    if (bufferSize == 0 || buffer == nullptr)
        return 0;
    std::string content;
    std::string_view value = defaultValue;
    if (readWholeFile(m_path, content) == FileState::Read) {
        const Location found = locate(content, section, key);
        if (found.keyFound)
            value = found.value;
    }
    const std::size_t n = std::min(value.size(), bufferSize - 1);
    std::memcpy(buffer, value.data(), n);
    buffer[n] = '\0';
    return n;
}

std::string ProfileFile::readString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, std::size_t bufferSize) const
{
    std::string buffer(bufferSize, '\0');
    const std::size_t n = readString(section, key, defaultValue, buffer.data(), bufferSize);
    buffer.resize(n);
    return buffer;
}

bool ProfileFile::writeString(std::string_view section, std::string_view key,
                              std::string_view value) const
{
    if (!writableNames(section, key, value))
        return false;
    std::string old;
    const FileState state = readWholeFile(m_path, old);
    if (state == FileState::Failed)
        return false;

    const std::string line = std::string(key) + "=" + std::string(value) + "\r\n";
    const Location found = locate(old, section, key);
    std::string updated;
    updated.reserve(old.size() + line.size() + section.size() + 6);
    if (found.keyFound) {
        updated.append(old, 0, found.keyLine.begin);
        updated += line;
        updated.append(old, found.keyLine.next);
    } else if (found.sectionFound) {
        updated.append(old, 0, found.appendAt);
        if (found.appendNeedsBreak)
            updated += "\r\n";
        updated += line;
        updated.append(old, found.appendAt);
    } else {
        updated = old;
        if (!updated.empty() && updated.back() != '\n')
            updated += "\r\n";
        updated += "[";
        updated += section;
        updated += "]\r\n";
        updated += line;
    }
    if (state == FileState::Read && updated == old)
        return true;
    return replaceFile(m_path, updated);
}

} // namespace settings
