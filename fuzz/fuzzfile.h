#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The readers under fuzzing take file names: each input goes into a file of its own
// in a folder on a memory file system where there is one.
namespace fuzz {

// Aborts the run with a message: a property the target checks does not hold.
[[noreturn]] void failure(const char *target, const char *what);

// Silences the toolkit's warnings about damaged pictures, which would otherwise
// flood the output and slow the runs.
void quietToolkit();

// Replaces the file of this name in the work folder with the bytes; its path.
std::string putFile(const std::string &name, const std::uint8_t *data, std::size_t size);

} // namespace fuzz
