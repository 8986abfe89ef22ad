/*
 * Turns the program's arguments into a CommandLine and builds the texts printed for usage, help,
 * version and a path that could not be opened. parseCommandLine reads the arguments once, left to
 * right. Options are matched until "--". Help, version and an unknown option return at once, so
 * later arguments are never read. notOpenedMessage asks the file system what the path is, and
 * picks its reason from that and the formats chosen.
 */
#include "app/commandline.h"

#include "core/folderpath.h"
#include "core/texts.h"
#include "engine/imagename.h"

namespace app {

namespace {

constexpr std::string_view FormatsOption = "--formats=";

// The choice an argument "--formats=VALUE" makes; none for any other argument.
std::optional<core::FormatChoice> formatsOption(const std::string &arg)
{
    // rfind with position 0 only matches at the start, so this is a prefix test: "--formats=all"
    // matches, "x--formats=all" does not.
    if (arg.rfind(FormatsOption, 0) != 0)
        return std::nullopt;
    // When formatChoice gives none for the value, parseCommandLine's chain goes on past this
    // branch and ends in the unknown-option error, so "--formats=foo" becomes badOption.
    return texts::formatChoice(std::string_view(arg).substr(FormatsOption.size()));
}

} // namespace

CommandLine parseCommandLine(const std::vector<std::string> &args, const std::string &workingFolder)
{
    CommandLine line;
    bool optionsEnd = false;
    for (const std::string &arg : args) {
        // Any argument starting with '-', a lone "-" included, is taken as an option until "--";
        // after that, "-x" is a path.
        if (!optionsEnd && !arg.empty() && arg.front() == '-') {
            if (arg == "--") {
                optionsEnd = true;
            } else if (arg == "--desktop") {
                line.desktop = true;
            } else if (const std::optional<core::FormatChoice> formats = formatsOption(arg)) {
                line.formats = formats;
            } else if (arg == "--help") {
                line.action = CommandLine::Action::Help;
                // Returning here leaves the rest unread: "--help --bogus" gives Help, not Error.
                return line;
            } else if (arg == "--version") {
                line.action = CommandLine::Action::Version;
                return line;
            } else {
                line.action = CommandLine::Action::Error;
                line.badOption = arg;
                return line;
            }
        } else if (!line.path) {
            // An empty argument stays empty: a path that names nothing, not the working folder.
            line.path = arg.empty() || arg.front() == '/' ? core::cleanPath(arg)
                                                          : core::cleanPath(workingFolder + "/" + arg);
        }
    }
    // Paths after the first are skipped; with none given, path stays empty.
    return line;
}

std::string usageLine()
{
    return std::string("usage: ") + texts::CommandName + " [--desktop] [--formats=classic|all] [PATH]";
}

std::string helpText()
{
    const std::string folder = std::string(texts::CommandName) + "/";
    return usageLine() + "\n"
           "Shows the pictures of one folder, one at a time.\n"
           "\n"
           "  PATH        a folder to open, or a picture to show in its folder\n"
           "  --desktop   keep the settings file in $XDG_CONFIG_HOME/" + folder + "\n"
           "              (~/.config/" + folder + ") instead of the working folder\n"
           "  --formats=classic|all\n"
           "              list and open JPEG, BMP, GIF and ICO files only (classic, the\n"
           "              default), or PNG, WebP, AVIF, HEIC, JPEG XL and TIFF as well (all);\n"
           "              wins over the line formats = ... in " + folder + texts::PreferencesFileName + "\n"
           "  --help      print this text and exit\n"
           "  --version   print the version and exit\n"
           "\n"
           "Looking closer: + and - (or Ctrl and the wheel) zoom at the pointer, 1, 2 and 3\n"
           "show 100, 200 and 300 %, 0 the fit; the arrows and a drag move a zoomed picture;\n"
           "the middle button held is a loupe; L locks the zoom across steps; R and Shift+R\n"
           "turn the picture on screen.\n";
}

std::string versionText()
{
    return std::string(texts::CommandName) + " " + PITORIKA_VERSION;
}

std::string notOpenedMessage(const core::FileSystem &files, const std::string &path,
                             core::FormatChoice formats)
{
    const int attributes = files.attributes(path);
    const char *why = formats == core::FormatChoice::Classic
                          ? "not a folder or a picture (jpg, bmp, ico, gif)"
                          : "not a folder or a picture";
    // The reason is chosen in order: an AttributeOther answer wins, then a folder or a
    // picture-like name is reported as one that cannot be opened.
    if (attributes == core::AttributeOther)
        why = "no such file or folder";
    else if (attributes == core::AttributeDirectory || engine::IsImageName(path, formats))
        why = "cannot be opened";
    return std::string(texts::CommandName) + ": " + path + ": " + why;
}

} // namespace app
