/*
 * Reads and rewrites a profile file of sections and keys, held whole in memory. readWholeFile is
 * the single reader and takes only a regular file within MaxProfileFileSize. readString looks a
 * key up in that content. writeStrings applies each entry to the text with putProfileString and
 * hands the result to replaceFileContent in one call, so the file changes all at once or not at
 * all.
 */
#include "settings/profilefile.h"

#include "settings/profiletext.h"
#include "system/descriptor.h"
#include "system/filereplace.h"
#include "system/fullio.h"
#include "system/regularfile.h"
#include "system/syserror.h"

#include <algorithm>
#include <cstdint>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace settings {

namespace {

enum class FileState { Read, Missing, Failed };

// error tells why when the file is neither read nor missing.
FileState readWholeFile(const std::string &path, std::string &content, std::error_code &error)
{
    // The content is cleared first, and the read-failure paths clear it again, so every failure
    // leaves it empty.
    content.clear();
    // Only a regular file counts as the settings file; a pipe in its place cannot hang us.
    const os::Descriptor fd(os::openRegularFile(path));
    if (fd.get() < 0) {
        error = os::lastError();
        // Only ENOENT counts as Missing; writeStrings then starts from an empty text and creates
        // the file.
        return (errno == ENOENT) ? FileState::Missing : FileState::Failed;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        error = os::lastError();
        return FileState::Failed;
    }
    // An oversized file is refused before any byte is read; the reserve below takes st_size only
    // as a hint.
    if (std::uintmax_t(st.st_size) > MaxProfileFileSize) {
        error = os::errorOf(EFBIG);
        return FileState::Failed;
    }
    content.reserve(std::size_t(st.st_size));
    char chunk[65536];
    for (;;) {
        const long got = os::readSome(fd.get(), chunk, sizeof chunk);
        if (got < 0) {
            error = os::lastError();
            content.clear();
            return FileState::Failed;
        }
        if (got == 0)
            break;
        content.append(chunk, std::size_t(got));
        // A file that grows while it is read counts at the size it reaches.
        if (content.size() > MaxProfileFileSize) {
            error = os::errorOf(EFBIG);
            content.clear();
            return FileState::Failed;
        }
    }
    return FileState::Read;
}

} // namespace

std::size_t copyProfileString(std::string_view content, std::string_view section,
                              std::string_view key, std::string_view defaultValue, char *buffer,
                              std::size_t bufferSize)
{
    // A zero-size or null buffer gets nothing, not even a terminator, and 0 is returned.
    if (bufferSize == 0 || buffer == nullptr)
        return 0;
    const std::string_view value =
        findProfileString(content, section, key).value_or(defaultValue);
    // Room is kept for the NUL: a 5-byte value in a 4-byte buffer copies 3 bytes and returns 3.
    const std::size_t n = std::min(value.size(), bufferSize - 1);
    std::memcpy(buffer, value.data(), n);
    buffer[n] = '\0';
    return n;
}

ProfileFile::ProfileFile(std::string path) : m_path(std::move(path)) {}

std::error_code ProfileFile::read(std::string &content) const
{
    std::error_code error;
    // The state is dropped. A missing file still returns the error set from its failed open, which
    // readPreferences tells apart, and the content is empty.
    readWholeFile(m_path, content, error);
    return error;
}

std::size_t ProfileFile::readString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, char *buffer,
                                    std::size_t bufferSize) const
{
    std::string content;
    // A read error is not passed on: an unreadable or missing file gives defaultValue, as an
    // absent key does.
    read(content);
    return copyProfileString(content, section, key, defaultValue, buffer, bufferSize);
}

bool ProfileFile::writeString(std::string_view section, std::string_view key,
                              std::string_view value) const
{
    // True when writeStrings gives an empty error_code.
    return !writeStrings(section, {{std::string(key), std::string(value)}});
}

std::error_code ProfileFile::writeStrings(std::string_view section,
                                          const std::vector<ProfileEntry> &entries,
                                          std::string *written) const
{
    // No entries writes nothing, creates no file and leaves *written untouched.
    if (entries.empty())
        return {};
    std::string text;
    std::error_code error;
    const FileState state = readWholeFile(m_path, text, error);
    if (state == FileState::Failed)
        return error;
    // old keeps the text as read, to tell whether the entries changed anything.
    const std::string old = text;
    for (const ProfileEntry &entry : entries) {
        // A failed put returns before anything is written, so the file keeps its earlier content
        // whole.
        if (!putProfileString(text, section, entry.key, entry.value))
            return os::errorOf(EINVAL);
    }
    // A missing file is made even when the entries change nothing.
    error = (state == FileState::Read && text == old) ? std::error_code()
                                                      : os::replaceFileContent(m_path, {text});
    // *written gets the text now in the file, also when the write was skipped because nothing
    // changed.
    if (!error && written)
        *written = std::move(text);
    return error;
}

} // namespace settings
