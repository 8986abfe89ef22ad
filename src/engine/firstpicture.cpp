#include "engine/firstpicture.h"

#include "engine/imagename.h"
#include "system/fileattributes.h"

namespace engine {

std::string rememberedPicture(const settings::SettingsFile &settings, const std::string &programFolder)
{
    const std::string name = settings.readLastImage();
    if (!IsImageName(name))
        return std::string();
    return fullNameIn(settings.readLastFolder(programFolder), name);
}

std::string firstPicture(const settings::SettingsFile &settings, const std::string &programFolder,
                         const std::optional<std::string> &given)
{
    if (given) {
        const int attributes = os::fileAttributes(*given);
        if (attributes == os::AttributeDirectory)
            return std::string();
        if (attributes == os::AttributeFile && IsImageName(*given))
            return *given;
    }
    return rememberedPicture(settings, programFolder);
}

} // namespace engine
