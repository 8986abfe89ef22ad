#pragma once

#include "core/drivetable.h"

namespace os {

// The drives of the running machine: its real file systems mounted on folders.
core::DriveTable systemDrives();

} // namespace os
