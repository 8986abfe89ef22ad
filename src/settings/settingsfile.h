#pragma once

#include "core/constants.h"
#include "core/texts.h"
#include "settings/inivalues.h"

#include <cstddef>
#include <optional>
#include <string>

// The settings file: reads one key at a time by its cutting rule, and IniWrite.
// The file is read once, at the first key; later keys come from what that read
// took, and a write of this program's own replaces it. All on one thread.

namespace settings {

// How a key's value is taken out of the converted 256-character read buffer.
enum class ReadRule {
    HalfCount,   // the first round-half-even(n / 2) characters; n = bytes read
    ByteCount,   // the first n characters
    Terminator,  // the characters before the first "*"; no "*" means unusable
};

// A key of the windowed view's size and place, and its value when nothing is stored.
struct GeometryKey {
    const char *key;
    double defaultTwips;
};
inline constexpr GeometryKey WindowWidth{texts::KeyWidth, core::DefaultWindowWidth};
inline constexpr GeometryKey WindowHeight{texts::KeyHeight, core::DefaultWindowHeight};
inline constexpr GeometryKey WindowTop{texts::KeyTop, core::DefaultWindowTop};
inline constexpr GeometryKey WindowLeft{texts::KeyLeft, core::DefaultWindowLeft};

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
    // A value that is not a number gives the key's default.
    double readGeometry(const GeometryKey &key) const;

    // IniWrite: window style, display mode, folder, image, then the four geometry
    // keys when the windowed view was initialised, applied in that order and
    // written to the file at once. A key whose value the file cannot carry keeps
    // what the file held; the folder and the image go together (see the write).
    // False when a key was left out or the file could not be written, which is
    // also said on stderr; a write refused for the file's owner or a link's is
    // said once only. Callers may ignore the result.
    bool write(const IniValues &values) const;

    // Bytes a read takes of a value, the closing zero byte included.
    static constexpr std::size_t ReadBufferSize = 256;

private:
    // The file's content as read once; empty for a missing or unreadable file,
    // whose keys all give their defaults.
    const std::string &content() const;

    std::string m_filePath;
    mutable std::optional<std::string> m_content;
    mutable bool m_refusalSaid = false;
};

} // namespace settings
