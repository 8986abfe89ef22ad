#include "engine/imagename.h"

#include "core/pictureformat.h"

namespace engine {

bool IsImageName(const std::string &name)
{
    return core::formatOfName(name).has_value();
}

} // namespace engine
