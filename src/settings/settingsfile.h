#pragma once

#include "settings/inivalues.h"

#include <optional>
#include <string>

// The settings file: reads one key at a time by its cutting rule, and IniWrite.
// Every access opens the file by name; nothing is kept between accesses.

namespace settings {

// How a key's value is taken out of the converted 256-character read buffer.
enum class ReadRule {
    HalfCount,   // the first round-half-even(n / 2) characters; n = bytes read
    ByteCount,   // the first n characters
    Terminator,  // the characters before the first "*"; no "*" means unusable
};

class SettingsFile {
public:
    explicit SettingsFile(std::string filePath);
    // The settings file in the working directory the program was started in.
    static SettingsFile inWorkingDirectory();

    const std::string &filePath() const { return m_filePath; }

    // One key of the settings section as UTF-8; defaultValue stands for a
    // missing file, section or key. nullopt only when the terminator rule finds no "*".
    std::optional<std::string> read(const char *key, const std::string &defaultValue,
                                    ReadRule rule) const;

    std::string readWindowStyle() const;
    std::string readDisplayMode() const;
    // An unusable value (no "*") gives programFolder.
    std::string readLastFolder(const std::string &programFolder) const;
    // An unusable value gives the default's nine slashes, which name no file.
    std::string readLastImage() const;
    // A value that is not a number gives defaultText's number.
    double readGeometry(const char *key, const char *defaultText) const;

    // IniWrite: one profile write per key, window style, display mode, folder,
    // image, then the four geometry keys when the windowed view was initialised.
    // A key whose value cannot be written keeps what the file held; false when
    // any key was not written. Callers may ignore the result.
    bool write(const IniValues &values) const;

private:
    std::string m_filePath;
};

} // namespace settings
