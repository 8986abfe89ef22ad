// One exit's IniWrite into any existing settings file, checked by reading every key
// back with the settings read: a key that was written reads back as written, a key
// that was left out reads as before, the folder and the image change together, a
// second write of the same values changes nothing, and no temporary file is left.
//
// Input: the IniWrite values, then the file's old content, fields ended by a zero byte:
//   visibleForm, hyouziMode, form3Loaded, place missing (one character each: "3", "1", "1",
//   "-" when the window system told no place),
//   path, selected image, width, height, top, left (texts, the numbers parsed by
//   strtod so that NaN, infinities and huge values come in), then the old content.
#include "settings/cp932.h"
#include "settings/geometrytext.h"
#include "settings/settingsfile.h"
#include "core/texts.h"

#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

using settings::ReadRule;
using settings::SettingsFile;

[[noreturn]] void failure(const char *what, const std::string &detail = std::string())
{
    std::fprintf(stderr, "settings_fuzz: %s %s\n", what, detail.c_str());
    std::abort();
}

void check(bool holds, const char *what, const std::string &detail = std::string())
{
    if (!holds)
        failure(what, detail);
}

// A folder of our own on a memory file system when there is one: each run syncs.
const std::string &workFolder()
{
    static const std::string folder = [] {
        std::string pattern = access("/dev/shm", W_OK) == 0 ? "/dev/shm/settings-fuzz-XXXXXX"
                                                             : "/tmp/settings-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data()))
            failure("no work folder");
        return pattern;
    }();
    return folder;
}

std::string settingsPath()
{
    return workFolder() + "/" + texts::SettingsFileName;
}

void putFile(const std::string &bytes)
{
    FILE *f = std::fopen(settingsPath().c_str(), "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0)
        failure("cannot write the old file");
}

std::string fileBytes()
{
    std::string bytes;
    FILE *f = std::fopen(settingsPath().c_str(), "rb");
    if (!f)
        failure("the settings file is gone");
    char chunk[4096];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, f)) > 0;)
        bytes.append(chunk, got);
    std::fclose(f);
    return bytes;
}

std::vector<std::string> folderEntries()
{
    std::vector<std::string> names;
    DIR *dir = opendir(workFolder().c_str());
    while (const dirent *entry = dir ? readdir(dir) : nullptr) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    if (dir)
        closedir(dir);
    return names;
}

class Fields {
public:
    explicit Fields(std::string_view data) : m_rest(data) {}

    std::string next()
    {
        const std::size_t end = m_rest.find('\0');
        const std::string_view field = m_rest.substr(0, end);
        m_rest.remove_prefix(end == std::string_view::npos ? m_rest.size() : end + 1);
        return std::string(field);
    }
    std::string rest() const { return std::string(m_rest); }

private:
    std::string_view m_rest;
};

double number(const std::string &text)
{
    return std::strtod(text.c_str(), nullptr);
}

struct Key {
    const char *name;
    ReadRule rule;
};

// Every key in write order, read with one default that holds the "*" the terminator rule needs.
const Key keys[] = {
    {texts::KeyWindowStyle, ReadRule::HalfCount}, {texts::KeyDisplayMode, ReadRule::HalfCount},
    {texts::KeyLastFolder, ReadRule::Terminator}, {texts::KeyLastImage, ReadRule::Terminator},
    {texts::KeyWidth, ReadRule::ByteCount},       {texts::KeyHeight, ReadRule::ByteCount},
    {texts::KeyTop, ReadRule::ByteCount},         {texts::KeyLeft, ReadRule::ByteCount},
};
constexpr std::size_t KeyCount = std::size(keys);
enum KeyIndex { Style, Mode, Folder, Image, Width, Height, Top, Left };
const char *const ReadDefault = "missing*";

using Reads = std::vector<std::optional<std::string>>;

Reads readAll(const SettingsFile &file)
{
    Reads reads;
    for (const Key &key : keys)
        reads.push_back(file.read(key.name, ReadDefault, key.rule));
    return reads;
}

// The rule a folder or image name must meet to be written: code page 932 text
// without "*" or line breaks, not opening with a blank, 254 bytes at most, so that
// with its "*" it fits the 255 bytes a read takes.
bool nameCarried(const std::string &name)
{
    if (name.find('*') != std::string::npos)
        return false;
    const std::optional<std::string> bytes = settings::utf8ToCp932(name);
    return bytes && bytes->size() < SettingsFile::ReadBufferSize - 1
           && bytes->find_first_of("\r\n") == std::string::npos
           && (bytes->empty() || (bytes->front() != ' ' && bytes->front() != '\t'));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Fields fields(std::string_view(reinterpret_cast<const char *>(data), size));
    settings::IniValues values;
    const std::string flags = fields.next();
    values.visibleForm = core::FormId(flags.size() > 0 ? flags[0] - '0' : 0);
    const int mode = flags.size() > 1 ? flags[1] - '0' : 0;
    values.hyouziMode = core::DisplayMode(mode);
    values.form3Loaded = flags.size() > 2 && flags[2] == '1';
    values.path = fields.next();
    values.selectedImage = fields.next();
    values.width = number(fields.next());
    values.height = number(fields.next());
    values.top = number(fields.next());
    values.left = number(fields.next());
    if (flags.size() > 3 && flags[3] == '-')
        values.top = values.left = std::nullopt;
    const std::string old = fields.rest();

    putFile(old);
    const SettingsFile file(settingsPath());
    const Reads before = readAll(file);
    const bool complete = file.write(values);
    const std::string written = fileBytes();
    // What the file holds now, as the next start reads it (a file is read once).
    const Reads after = readAll(SettingsFile(settingsPath()));

    // What each key must read as now: nullopt for "as before".
    std::vector<std::optional<std::string>> expected(KeyCount);
    if (values.visibleForm == core::FormId::FullScreen || values.visibleForm == core::FormId::Windowed)
        expected[Style] =
            values.visibleForm == core::FormId::FullScreen ? texts::FullScreenMode : texts::WindowMode;
    if (mode >= 0 && mode <= 2)
        expected[Mode] = texts::displayMode(values.hyouziMode);
    bool allCarried = expected[Style] && expected[Mode];
    if (nameCarried(values.path)) {
        expected[Folder] = values.path;
        expected[Image] = nameCarried(values.selectedImage) ? values.selectedImage : "";
        allCarried = allCarried && nameCarried(values.selectedImage);
    } else {
        allCarried = false;
    }
    if (values.form3Loaded) {
        const double geometry[] = {values.width, values.height, values.top.value_or(0), values.left.value_or(0)};
        // A place not told keeps the one the file holds.
        const std::size_t told = values.top && values.left ? 4 : 2;
        for (std::size_t i = 0; i < told; ++i) {
            // A number too long for a read (1e300 has no exponent form here) is left out.
            const std::optional<std::string> text = settings::geometryText(geometry[i]);
            if (text && text->size() < SettingsFile::ReadBufferSize)
                expected[Width + i] = text;
            allCarried = allCarried && expected[Width + i];
        }
    }

    check(complete == allCarried, "write result", complete ? "complete" : "incomplete");
    for (std::size_t i = 0; i < KeyCount; ++i) {
        const std::optional<std::string> &want = expected[i] ? expected[i] : before[i];
        check(after[i] == want, "key reads back wrong:", keys[i].name);
    }
    for (std::size_t i = Width; i <= Left; ++i) {
        if (expected[i])
            check(settings::parseGeometry(*after[i]).has_value(), "geometry unreadable", *after[i]);
    }

    // The same values again find every line where the first write put it.
    check(file.write(values) == complete, "second write result");
    check(fileBytes() == written, "second write changed the file");
    check(folderEntries() == std::vector<std::string>{texts::SettingsFileName}, "temporary file left");
    return 0;
}
