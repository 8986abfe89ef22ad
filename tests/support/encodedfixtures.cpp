/*
 * Runs external encoders on a PNG written by Qt. runTool spawns a program found on PATH with its
 * output discarded and waits for it. encodePicture writes the source PNG, puts its paths into the
 * command and hands the command to runTool.
 */
#include "support/encodedfixtures.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char **environ;

namespace fixtures {

// An empty argv fails at once. Returns true only for a normal exit with status 0; a failed spawn,
// a wait error other than EINTR, or death by a signal give false.
bool runTool(const std::vector<std::string> &argv)
{
    if (argv.empty())
        return false;
    std::vector<char *> args;
    for (const std::string &arg : argv)
        args.push_back(const_cast<char *>(arg.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0)
        return false;
    int status = 0;
    // Interrupted waits are retried.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool encodePicture(const QImage &source, const QString &out, const EncoderCommand &command)
{
    // The source is written beside out and left there.
    const QString in = out + ".source.png";
    if (!source.save(in, "PNG"))
        return false;
    std::vector<std::string> argv;
    // A prefix stays: ImageMagick reads "PNG8:OUT" as the file OUT in that flavour.
    const auto replaced = [](const std::string &arg, const char *word, const QString &path) {
        // Only a trailing word that is the whole argument or follows ':' is replaced: "PNG8:OUT"
        // becomes "PNG8:" plus out, while "OUTPUT" and "MIN" stay as they are.
        const std::size_t at = arg.rfind(word);
        return at != std::string::npos && at + std::strlen(word) == arg.size() && (at == 0 || arg[at - 1] == ':')
                   ? arg.substr(0, at) + path.toStdString()
                   : arg;
    };
    for (const std::string &arg : command)
        argv.push_back(replaced(replaced(arg, "IN", in), "OUT", out));
    return runTool(argv);
}

} // namespace fixtures
