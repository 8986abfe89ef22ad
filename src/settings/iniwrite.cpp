#include "settings/settingsfile.h"

#include "settings/cp932.h"
#include "settings/profilefile.h"
#include "settings/geometrytext.h"
#include "core/texts.h"

namespace settings {

namespace {

// One profile write of a UTF-8 value. A value the settings file cannot carry
// (a character outside code page 932, a line break) is not written: the key
// keeps what the file held, as after a failed write, so the next read gets the
// earlier value or the default and never a mangled name.
bool writeKey(const settings::ProfileFile &profile, const char *key,
              const std::optional<std::string> &value)
{
    if (!value)
        return false;
    const std::optional<std::string> section = settings::utf8ToCp932(texts::Section);
    const std::optional<std::string> keyBytes = settings::utf8ToCp932(key);
    const std::optional<std::string> valueBytes = settings::utf8ToCp932(*value);
    if (!section || !keyBytes || !valueBytes)
        return false;
    return profile.writeString(*section, *keyBytes, *valueBytes);
}

std::optional<std::string> windowStyleText(int visibleForm)
{
    switch (visibleForm) {
    case 1:
        return texts::FullScreenMode;
    case 3:
        return texts::WindowMode;
    default:
        return std::nullopt;
    }
}

std::optional<std::string> displayModeText(int hyouziMode)
{
    if (hyouziMode < 0 || hyouziMode > 2)
        return std::nullopt;
    return texts::DisplayModes[hyouziMode];
}

// A name followed by the "*" that ends it on reading; a name that holds a "*"
// itself would read back cut short and name another folder or file.
std::optional<std::string> terminated(const std::string &name)
{
    if (name.find('*') != std::string::npos)
        return std::nullopt;
    return name + "*";
}

} // namespace

bool SettingsFile::write(const IniValues &values) const
{
    const settings::ProfileFile profile(m_filePath);
    // Every key is attempted even after one fails: each write stands alone.
    bool ok = writeKey(profile, texts::KeyWindowStyle, windowStyleText(values.visibleForm));
    ok = writeKey(profile, texts::KeyDisplayMode, displayModeText(values.hyouziMode)) && ok;
    ok = writeKey(profile, texts::KeyLastFolder, terminated(values.path)) && ok;
    ok = writeKey(profile, texts::KeyLastImage, terminated(values.selectedImage)) && ok;
    if (values.form3Loaded) {
        ok = writeKey(profile, texts::KeyWidth, geometryText(values.width)) && ok;
        ok = writeKey(profile, texts::KeyHeight, geometryText(values.height)) && ok;
        ok = writeKey(profile, texts::KeyTop, geometryText(values.top)) && ok;
        ok = writeKey(profile, texts::KeyLeft, geometryText(values.left)) && ok;
    }
    return ok;
}

} // namespace settings
