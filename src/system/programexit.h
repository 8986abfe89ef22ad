#pragma once

namespace os {

// Ends the process at once: no pending event is handled and nothing else runs.
[[noreturn]] void endProgramNow();

} // namespace os
