/*
 * Splits and joins slash-separated paths purely as text: cleaning drops empty, "." and ".." parts,
 * while the other helpers cut at the last slash or join without doubled separators.
 */
#include "core/folderpath.h"

#include <vector>

namespace core {

std::string cleanPath(std::string_view path)
{
    if (path.empty() || path.front() != '/')
        return std::string(path);
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // The loop runs one step past the last slash, so a trailing slash yields an empty final part,
    // which is skipped.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        const std::string_view part = path.substr(start, end - start);
        // A ".." above the root is dropped, so "/../a" gives "/a".
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string clean;
    for (const std::string_view part : parts) {
        clean += '/';
        clean += part;
    }
    return clean.empty() ? "/" : clean;
}

std::string folderPart(std::string_view path)
{
    const std::size_t cut = path.rfind('/');
    if (cut == std::string_view::npos)
        return std::string();
    return cut == 0 ? std::string("/") : std::string(path.substr(0, cut));
}

std::string namePart(std::string_view path)
{
    const std::size_t cut = path.rfind('/');
    return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

std::string fullNameIn(std::string_view folder, std::string_view name)
{
    std::size_t end = folder.size();
    // Trailing separators are cut first, so "/" with "x" gives "/x", not "//x".
    while (end > 0 && folder[end - 1] == '/')
        --end;
    std::string full(folder.substr(0, end));
    full += '/';
    full += name;
    return full;
}

} // namespace core
