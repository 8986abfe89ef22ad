#pragma once

#include "core/filesystem.h"
#include "core/pictureformat.h"

#include <optional>
#include <string>
#include <vector>

// The command line: pitorika [--desktop] [--formats=classic|all] [PATH], pitorika --help,
// pitorika --version.

namespace app {

struct CommandLine {
    enum class Action {
        Run,       // start the viewer
        Help,      // print the help text and end
        Version,   // print the version and end
        Error,     // an unknown option: the usage line on stderr, status UsageError
    };
    Action action = Action::Run;
    bool desktop = false;              // started from the desktop entry
    // The formats to list and open, when the command line chooses: it wins over the
    // preferences file.
    std::optional<core::FormatChoice> formats;
    std::optional<std::string> path;   // the first path given, absolute and cleaned
    std::string badOption;             // what made it an Error
};

// The exit status of a command line that cannot be used.
inline constexpr int UsageError = 2;

// Reads the arguments after the program's name in order: --help and --version act
// where they stand, an unknown option (or --formats= with another value than classic
// or all) is an error, "--" makes the rest paths; of several --formats the last counts. Only
// the first path counts; a relative one is taken from workingFolder.
CommandLine parseCommandLine(const std::vector<std::string> &args, const std::string &workingFolder);

std::string usageLine();
std::string helpText();
std::string versionText();
// The line said on stderr when a path given could not be opened under the formats chosen.
std::string notOpenedMessage(const core::FileSystem &files, const std::string &path,
                             core::FormatChoice formats);

} // namespace app
