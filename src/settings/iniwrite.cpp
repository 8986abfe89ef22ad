#include "settings/settingsfile.h"

#include "settings/cp932.h"
#include "settings/geometrytext.h"
#include "settings/profilefile.h"
#include "settings/profiletext.h"
#include "core/texts.h"
#include "system/filereplace.h"

#include <iostream>
#include <vector>

namespace settings {

namespace {

// A view or mode with no text of its own (none chosen yet) is not written.
std::optional<std::string> windowStyleText(core::FormId visibleForm)
{
    switch (visibleForm) {
    case core::FormId::FullScreen:
        return texts::FullScreenMode;
    case core::FormId::Windowed:
        return texts::WindowMode;
    case core::FormId::None:
        break;
    }
    return std::nullopt;
}

std::optional<std::string> displayModeText(core::DisplayMode hyouziMode)
{
    switch (hyouziMode) {
    case core::DisplayMode::A:
    case core::DisplayMode::B:
    case core::DisplayMode::C:
        return texts::displayMode(hyouziMode);
    }
    return std::nullopt;
}

// Whether a value's bytes come back whole from a settings read.
bool readsBack(const std::string &bytes)
{
    return bytes.size() < SettingsFile::ReadBufferSize && profileValueReadsBack(bytes);
}

// A folder or file name as the file holds it, followed by the "*" that ends it on
// reading, when it reads back as itself: no "*" of its own (it would end the name
// early), code page 932 only, within what a read takes and without a blank in front.
std::optional<std::string> terminatedName(const std::string &name)
{
    if (name.find('*') != std::string::npos)
        return std::nullopt;
    std::optional<std::string> bytes = utf8ToCp932(name + "*");
    if (!bytes || !readsBack(*bytes))
        return std::nullopt;
    return bytes;
}

// The entries of one IniWrite as code page 932 bytes, in the order of the keys.
class Entries {
public:
    // A missing value, or one a read would not give back whole (a geometry of
    // hundreds of digits), is not written: the key keeps what the file holds.
    void add(const char *key, const std::optional<std::string> &utf8Value)
    {
        addBytes(key, utf8Value ? utf8ToCp932(*utf8Value) : std::nullopt);
    }

    void addBytes(const char *key, const std::optional<std::string> &value)
    {
        const std::optional<std::string> keyBytes = utf8ToCp932(key);
        if (value && keyBytes && readsBack(*value))
            m_entries.push_back({*keyBytes, *value});
        else
            m_complete = false;
    }

    void leaveOut() { m_complete = false; }

    const std::vector<ProfileEntry> &entries() const { return m_entries; }
    bool complete() const { return m_complete; }

private:
    std::vector<ProfileEntry> m_entries;
    bool m_complete = true;
};

} // namespace

bool SettingsFile::write(const IniValues &values) const
{
    Entries e;
    e.add(texts::KeyWindowStyle, windowStyleText(values.visibleForm));
    e.add(texts::KeyDisplayMode, displayModeText(values.hyouziMode));
    // The folder and the image are read back as a pair: the image is looked for in
    // the folder. So both are written from this moment or neither is. A folder the
    // file cannot carry keeps the stored pair; an image it cannot carry is written
    // as no selection, which opens the written folder at its first picture.
    if (const std::optional<std::string> folder = terminatedName(values.path)) {
        const std::optional<std::string> image = terminatedName(values.selectedImage);
        e.addBytes(texts::KeyLastFolder, folder);
        e.addBytes(texts::KeyLastImage, image ? image : terminatedName(""));
        if (!image)
            e.leaveOut();
    } else {
        e.leaveOut();
    }
    if (values.form3Loaded) {
        e.add(texts::KeyWidth, geometryText(values.width));
        e.add(texts::KeyHeight, geometryText(values.height));
        if (values.top && values.left) {
            e.add(texts::KeyTop, geometryText(*values.top));
            e.add(texts::KeyLeft, geometryText(*values.left));
        }
    }

    // One write for all keys, so that the file holds this moment's settings whole
    // or the earlier ones whole.
    const std::optional<std::string> section = utf8ToCp932(texts::Section);
    std::string written;
    const std::error_code error =
        section ? ProfileFile(m_filePath).writeStrings(*section, e.entries(), &written)
                : std::make_error_code(std::errc::invalid_argument);
    if (error) {
        // Whose file or link it is does not change within a run: said once.
        const bool refused = error.category() == make_error_code(os::WriteRefused::FileOfAnotherUser).category();
        if (!refused || !m_refusalSaid)
            std::cerr << texts::CommandName << ": the settings could not be saved in " << m_filePath
                      << ": " << error.message() << '\n';
        m_refusalSaid = m_refusalSaid || refused;
        return false;
    }
    // A view made after this write reads what it wrote, without reading the file again.
    if (!e.entries().empty())
        m_content = std::move(written);
    return e.complete();
}

} // namespace settings
