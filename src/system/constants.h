#pragma once

// The system layer's fixed numbers, each with its unit.

#include <chrono>
#include <ctime>

namespace os {

// How long a kept folder reading may stand in for a new one: the two asks it saves come
// within milliseconds, and a file system that keeps coarse modification times cannot make
// it stale for longer.
inline constexpr auto FolderReadingKeptFor = std::chrono::seconds(1);

// A trash information file whose move never got its file (a writer killed between the
// two) goes once it is this old, seconds: any move still under way is done by then.
inline constexpr std::time_t TrashOrphanAge = 60;

inline constexpr int TrashNameAttempts = 1000;   // free names tried in the trash before giving up
inline constexpr int MaxLinkHops = 40;        // links followed in one path, the kernel's own limit
inline constexpr int TempNameAttempts = 100;     // unique temporary names tried before giving up

} // namespace os
