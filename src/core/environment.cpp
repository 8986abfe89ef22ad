#include "core/environment.h"

namespace core {

Environment::Environment(ScreenMetrics screen, DriveTable drives, std::string programFolder,
                         std::shared_ptr<Backend> backend)
    : m_screen(screen), m_drives(std::move(drives)), m_programFolder(std::move(programFolder)),
      m_backend(std::move(backend))
{
}

} // namespace core
