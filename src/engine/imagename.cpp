#include "engine/imagename.h"

#include "core/pictureformat.h"

namespace engine {

bool IsImageName(const std::string &name)
{
    return core::formatOfName(name).has_value();
}

std::string fullNameIn(const std::string &folder, const std::string &name)
{
    std::size_t end = folder.size();
    while (end > 0 && folder[end - 1] == '/')
        --end;
    return folder.substr(0, end) + "/" + name;
}

} // namespace engine
