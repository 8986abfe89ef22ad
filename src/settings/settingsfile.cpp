/*
 * Reads single keys of the settings section from a profile file that is read once and kept in
 * memory. content() loads the file on first use and keeps it. read() converts the section, key and
 * default from UTF-8 to code page 932, copies the stored value (or the default) through
 * copyProfileString into a fixed buffer, converts the whole buffer back and cuts it by the key's
 * ReadRule. The typed readers choose each key's default and rule, and decide what an unusable
 * value gives.
 */
#include "settings/settingsfile.h"

#include "settings/cp932.h"
#include "settings/profilefile.h"
#include "core/twips.h"
#include "settings/geometrytext.h"
#include "core/texts.h"

#include <algorithm>
#include <array>
#include <iostream>
#include <string_view>

namespace settings {

namespace {

std::optional<std::u32string> cutByRule(const std::u32string &text, std::size_t n, ReadRule rule)
{
    switch (rule) {
    case ReadRule::HalfCount: {
        // Example: a stored value of five single-byte characters gives n = 5, and 5 / 2 = 2.5
        // rounds to 2, so only the first two characters are kept; n = 7 gives 3.5, which keeps
        // four.
        const auto m = std::size_t(core::roundEven(double(n) / 2.0));
        return text.substr(0, std::min(m, text.size()));
    }
    case ReadRule::ByteCount:
        return text.substr(0, std::min(n, text.size()));
    // A value with no star is unusable, so this gives nullopt, which read passes on unchanged.
    case ReadRule::Terminator: {
        const std::size_t star = text.find(U'*');
        if (star == std::u32string::npos)
            return std::nullopt;
        return text.substr(0, star);
    }
    }
    return std::nullopt;
}

// The default taken as the value itself, for a default the file's code page cannot carry.
std::optional<std::string> defaultByRule(const std::string &defaultValue, ReadRule rule)
{
    // Only the terminator rule cuts the default: readLastFolder's programFolder + "*" becomes
    // programFolder, and a default without a star gives nullopt.
    if (rule != ReadRule::Terminator)
        return defaultValue;
    const std::size_t star = defaultValue.find('*');
    if (star == std::string::npos)
        return std::nullopt;
    return defaultValue.substr(0, star);
}

std::string withoutTerminator(std::string_view value)
{
    const std::size_t star = value.find('*');
    return std::string(value.substr(0, star));
}

} // namespace

SettingsFile::SettingsFile(std::string filePath) : m_filePath(std::move(filePath)) {}

SettingsFile SettingsFile::inWorkingDirectory()
{
    return SettingsFile(std::string("./") + texts::SettingsFileName);
}

const std::string &SettingsFile::content() const
{
    // The optional is filled before the read, so a failed read leaves empty content and is not
    // tried again. A missing file is the usual case and is not reported.
    if (!m_content) {
        m_content.emplace();
        const std::error_code error = ProfileFile(m_filePath).read(*m_content);
        if (error && error != std::errc::no_such_file_or_directory)
            std::cerr << texts::CommandName << ": the settings file " << m_filePath
                      << " is not read, the defaults stand in: " << error.message() << '\n';
    }
    return *m_content;
}

std::optional<std::string> SettingsFile::read(const char *key, const std::string &defaultValue,
                                              ReadRule rule) const
{
    const std::optional<std::string> section = settings::utf8ToCp932(texts::Section);
    const std::optional<std::string> keyBytes = settings::utf8ToCp932(key);
    // A section or key name that the code page cannot carry falls back to the default, cut by the
    // same rule.
    if (!section || !keyBytes)
        return defaultByRule(defaultValue, rule);

    // A default the code page cannot carry (a program folder with such a
    // character in its name) is stood in for by the empty value; nothing read
    // then means the default.
    const std::optional<std::string> defaultBytes = settings::utf8ToCp932(defaultValue);

    std::array<char, ReadBufferSize> buffer{};
    const std::size_t n = copyProfileString(content(), *section, *keyBytes,
                                            defaultBytes.value_or(""), buffer.data(), buffer.size());
    if (!defaultBytes && n == 0)
        return defaultByRule(defaultValue, rule);

    // The whole buffer: the zero bytes behind the value become U+0000 characters
    // and count for the half-count and byte-count rules.
    const std::u32string text =
        settings::cp932ToText(std::string_view(buffer.data(), buffer.size()));
    const std::optional<std::u32string> value = cutByRule(text, n, rule);
    if (!value)
        return std::nullopt;
    return settings::textToUtf8(*value);
}

std::string SettingsFile::readWindowStyle() const
{
    return read(texts::KeyWindowStyle, texts::WindowMode, ReadRule::HalfCount).value_or("");
}

std::string SettingsFile::readDisplayMode() const
{
    return read(texts::KeyDisplayMode, texts::ModeB, ReadRule::HalfCount).value_or("");
}

std::string SettingsFile::readLastFolder(const std::string &programFolder) const
{
    return read(texts::KeyLastFolder, programFolder + "*", ReadRule::Terminator)
        .value_or(programFolder);
}

std::string SettingsFile::readLastImage() const
{
    return read(texts::KeyLastImage, texts::DefaultLastImage, ReadRule::Terminator)
        .value_or(withoutTerminator(texts::DefaultLastImage));
}

double SettingsFile::readGeometry(const GeometryKey &key) const
{
    const std::optional<std::string> text =
        read(key.key, geometryText(key.defaultTwips).value_or(""), ReadRule::ByteCount);
    // An empty or unparseable value, including a default that geometryText could not render, gives
    // defaultTwips.
    return parseGeometry(text.value_or("")).value_or(key.defaultTwips);
}

} // namespace settings
