/*
 * Gives the fuzz targets a common failure report, a way to silence Qt's messages and a work folder
 * for input files. The folder is made once per process by mkdtemp, in /dev/shm when it is writable
 * and in /tmp otherwise. Each putFile call truncates and rewrites the named file there.
 */
#include "fuzzfile.h"

#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace fuzz {

namespace {

const std::string &workFolder()
{
    static const std::string folder = [] {
        std::string pattern = access("/dev/shm", W_OK) == 0 ? "/dev/shm/pitorika-fuzz-XXXXXX"
                                                             : "/tmp/pitorika-fuzz-XXXXXX";
        // mkdtemp replaces the XXXXXX in place, so pattern becomes the folder's path.
        if (!mkdtemp(pattern.data()))
            failure("fuzz", "no work folder");
        return pattern;
    }();
    return folder;
}

} // namespace

void failure(const char *target, const char *what)
{
    std::fprintf(stderr, "%s: %s\n", target, what);
    // Aborting makes the fuzzer record the current input as a crash.
    std::abort();
}

void quietToolkit()
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
}

std::string putFile(const std::string &name, const std::uint8_t *data, std::size_t size)
{
    const std::string path = workFolder() + "/" + name;
    FILE *f = std::fopen(path.c_str(), "wb");
    // A zero size skips fwrite; a failed fclose also counts as a failed write.
    if (!f || (size > 0 && std::fwrite(data, 1, size, f) != size) || std::fclose(f) != 0)
        failure("fuzz", "cannot write the input's file");
    return path;
}

} // namespace fuzz
