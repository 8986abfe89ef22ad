#pragma once

#include <cstdint>

namespace decodehelper {

// Locks the helper down before it reads a byte of the picture: no core dump, its address
// space and processor time limited, no gain of privileges, and a system call filter that
// allows only what decoding into memory needs. Any other call (an open, a socket, an
// exec, a ptrace) kills the process. False when a step could not be taken; the helper
// then must not decode.
bool lockDown(std::uint64_t addressSpaceBytes, std::uint32_t cpuSeconds);

} // namespace decodehelper
