#pragma once

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

// A folder of its own for one test, removed with everything in it at the end.

namespace testsupport {

// Makes an empty file, or leaves an existing one as it is.
inline bool touch(const std::string &path)
{
    const int fd = open(path.c_str(), O_CREAT | O_WRONLY, 0644);
    return fd >= 0 && close(fd) == 0;
}

// A file's bytes, "" when it cannot be read.
inline std::string fileBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return std::move(bytes).str();
}

// Writes a file anew with the given bytes.
inline void putFile(const std::string &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

class TempDir {
public:
    // In the system's temporary folder, or in the one given.
    explicit TempDir(const std::filesystem::path &in = std::filesystem::temp_directory_path())
    {
        std::string pattern = (in / "pitorika-test-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            m_path = std::filesystem::canonical(pattern).string();
    }
    ~TempDir()
    {
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    bool isValid() const { return !m_path.empty(); }
    const std::string &path() const { return m_path; }
    std::string filePath(const std::string &name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

} // namespace testsupport
