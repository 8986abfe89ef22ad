/*
 * Builds the environment by moving in the drive table, folder and shared pointers; the trash and
 * formats keep their defaults.
 */
#include "core/environment.h"

namespace core {

Environment::Environment(ScreenMetrics screen, DriveTable drives, std::string programFolder,
                         std::shared_ptr<Backend> backend, std::shared_ptr<const FileSystem> files)
    : m_screen(screen), m_drives(std::move(drives)), m_programFolder(std::move(programFolder)),
      m_backend(std::move(backend)), m_files(std::move(files))
{
}

} // namespace core
