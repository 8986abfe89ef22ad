#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

// A profile (INI) file of raw code page 932 bytes, read and written by file name;
// nothing is cached between calls. The rules of its lines are profiletext's.

namespace settings {

// A larger file is no profile file of ours: it is neither read nor rewritten.
constexpr std::size_t MaxProfileFileSize = std::size_t(1) << 20;   // bytes

// The profile read over content already read: copies the key's value, or
// defaultValue, as ProfileFile::readString does.
std::size_t copyProfileString(std::string_view content, std::string_view section,
                              std::string_view key, std::string_view defaultValue, char *buffer,
                              std::size_t bufferSize);

struct ProfileEntry {
    std::string key;
    std::string value;
};

class ProfileFile {
public:
    explicit ProfileFile(std::string path);

    const std::string &path() const { return m_path; }

    // The whole file. A missing file gives ENOENT; one that is no regular file, or
    // larger than MaxProfileFileSize (EFBIG), cannot be read either.
    std::error_code read(std::string &content) const;

    // Copies the key's value without the blanks (spaces, tabs) around it, or
    // defaultValue when the file, the section or the key is missing, cut to
    // bufferSize - 1 bytes and followed by a zero byte. Returns the number of
    // bytes copied before the zero byte. A key present with an empty value gives
    // the empty value. Nothing is written when bufferSize is 0.
    std::size_t readString(std::string_view section, std::string_view key,
                           std::string_view defaultValue, char *buffer,
                           std::size_t bufferSize) const;

    // Replaces the key's line in place, or adds "key=value" after the section's
    // last non-blank line, or adds the section at the end of the file (creating
    // the file). Lines the write adds or replaces end in CR LF. On any failure (the
    // file cannot be written, the disk is full, a name holds a line break) false
    // is returned and the old file is left whole.
    bool writeString(std::string_view section, std::string_view key,
                     std::string_view value) const;

    // The entries applied in order as writeString would write them one by one,
    // then the file written once (replaceFileContent). An entry whose names would
    // not read back fails the whole write. On success the file's new content goes
    // to written when one is given.
    std::error_code writeStrings(std::string_view section,
                                 const std::vector<ProfileEntry> &entries,
                                 std::string *written = nullptr) const;

private:
    std::string m_path;
};

} // namespace settings
