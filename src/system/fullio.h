#pragma once

#include <cstddef>
#include <string_view>
#include <system_error>

// Reading and writing a descriptor through short counts and interrupted calls.

namespace os {

// Fills all of data; false at the end of the file or on an error (errno tells).
bool readAll(int fd, void *data, std::size_t size);

// One read of at most size bytes, tried again when a signal interrupts it; what read() returns.
long readSome(int fd, void *data, std::size_t size);

// Writes all of data where the descriptor stands.
std::error_code writeAll(int fd, std::string_view data);

} // namespace os
