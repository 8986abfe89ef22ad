#include "engine/firstpicture.h"

#include "engine/imagename.h"

namespace engine {

std::string rememberedPicture(const settings::SettingsFile &settings, const std::string &programFolder)
{
    const std::string name = settings.readLastImage();
    if (!IsImageName(name))
        return std::string();
    return fullNameIn(settings.readLastFolder(programFolder), name);
}

} // namespace engine
