/*
 * Works out the picture a start is expected to show first, from a given path or else from the
 * settings, without opening a window. A given folder yields an empty name because only its listing
 * names a picture. A path that is neither a folder nor a picture file falls back to the remembered
 * picture.
 */
#include "engine/firstpicture.h"

#include "core/folderpath.h"
#include "engine/imagename.h"

namespace engine {

std::string rememberedPicture(const settings::SettingsFile &settings, const std::string &programFolder,
                              core::FormatChoice formats)
{
    const std::string name = settings.readLastImage();
    // A remembered name that is not a picture's under the chosen formats gives no hint, even if
    // the folder exists.
    if (!IsImageName(name, formats))
        return std::string();
    return core::fullNameIn(settings.readLastFolder(programFolder), name);
}

std::string firstPicture(const settings::SettingsFile &settings, const std::string &programFolder,
                         const core::FileSystem &files, const std::optional<std::string> &given,
                         core::FormatChoice formats)
{
    // What the start then opens as a drop of the path.
    switch (given ? dropTarget(files, *given, formats) : DropTarget::Nothing) {
    case DropTarget::Folder:
        return std::string();
    case DropTarget::Picture:
        return *given;
    case DropTarget::Nothing:
        // Reached with no path given, or with one that is neither a folder nor a picture file, so
        // the settings decide.
        break;
    }
    return rememberedPicture(settings, programFolder, formats);
}

} // namespace engine
