#pragma once

#include <cstdint>

// What the viewer and its decoding helper process say to each other over their socket.
// The viewer sends one Request with two descriptors, the picture file (read-only) and an
// empty memory file; the helper writes the pixels and the colour profile into the
// memory file and answers with one Reply. Plain numbers, both sides built together.
namespace decodehelper {

inline constexpr std::uint32_t Magic = 0x70746B64;   // identifies both messages

// Largest colour profile handed back, in bytes: a larger one is left out.
inline constexpr std::uint64_t MaxIccBytes = 16 * 1024 * 1024;

// The descriptor the helper finds its socket on.
inline constexpr int SocketDescriptor = 3;

struct Request {
    std::uint32_t magic = Magic;
    std::uint32_t format = 0;          // core::PictureFormat of the file's first bytes
    std::uint32_t width = 0;           // the stored size its header claims, which the decode must give
    std::uint32_t height = 0;
    std::uint64_t addressSpace = 0;    // the helper's address space at most, in bytes (RLIMIT_AS)
    std::uint32_t cpuSeconds = 0;      // processor time at most, in seconds (RLIMIT_CPU)
    std::uint32_t reserved = 0;
};

enum class Status : std::uint32_t {
    Decoded = 1,
    Damaged = 2,   // not the picture its header claims, or broken data
};

// What the pixels' colours are measured in.
enum class Colour : std::uint32_t {
    Srgb = 0,
    Icc = 1,         // the profile's bytes follow the pixels
    Primaries = 2,   // these CICP colour primaries with sRGB's transfer (an HDR picture is tone mapped to it)
};

struct Reply {
    std::uint32_t magic = Magic;
    std::uint32_t status = 0;          // Status
    std::uint32_t width = 0;           // of the pixels: rows of 4 bytes a pixel, R G B A, stored order
    std::uint32_t height = 0;
    std::uint32_t premultiplied = 0;   // 1: colours are multiplied by alpha already
    std::uint32_t opaque = 0;          // 1: every alpha sample is 255
    std::uint32_t colour = 0;          // Colour
    std::uint32_t primaries = 0;       // CICP colour primaries when colour is Primaries
    std::uint64_t iccBytes = 0;        // the profile's bytes after the pixels, when colour is Icc
};

} // namespace decodehelper
