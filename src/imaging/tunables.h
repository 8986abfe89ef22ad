#pragma once

#include <chrono>
#include <cstddef>

// The numbers the picture path is tuned by, each with its unit and why it is what it is.
namespace imaging {

// How long an answer for the screen holds other work back when no paint says it
// was painted: a window that is covered or minimized is not painted at all.
inline constexpr auto PaintWait = std::chrono::milliseconds(100);

// Decoding threads at most, in threads: both cores of a two-core machine, never more, so
// that memory for pictures in flight stays bounded.
inline constexpr int MaxDecodeWorkers = 2;

// How often a waiting decode looks at its cancel flag, which is set without a word to anyone.
inline constexpr auto CancelLook = std::chrono::milliseconds(2);

// Pictures the cache keeps at most, whatever they cost: beyond it the oldest go, so that
// the bookkeeping never outgrows the pictures.
inline constexpr std::size_t MaxCachedPictures = 16;

// Headers remembered at most, in files: well above what the views' read-ahead lists and
// slots name at one time.
inline constexpr std::size_t MaxHeaders = 32;

// Bytes a pixel of a picture held at 32 bits, as the toolkit's readers and the window's
// surfaces hold them.
inline constexpr long long WidePixelBytes = 4;

// The memory a picture may take while it is decoded, in bytes: a share of the machine's
// physical memory, never more than MaxPictureBudgetBytes. Every legitimate picture up to
// 100 megapixels fits a machine of 4 GiB or more.
inline constexpr long long MaxPictureBudgetBytes = 1LL << 30;   // 1 GiB
inline constexpr int PhysicalMemoryShare = 4;                   // a quarter

// A decode that needs more than this, in bytes, runs alone. A 24-megapixel photo needs
// less, progressive or not (90 MiB at most), so two of them still decode side by side,
// while a picture of many more megapixels holds no other decode's memory on top of its own.
inline constexpr long long SoloDecodeBytes = 128LL << 20;   // 128 MiB

// Largest picture, in pixels, that is accepted at all: beyond it, sizes in bytes
// leave the toolkit's range. Bigger ones are too large.
inline constexpr long long MaxPicturePixels = 120LL * 1000 * 1000;

// Largest colour profile taken, in bytes, the display's or a picture's: a monitor
// profile is a few kilobytes, a large lookup-table one a few megabytes. A larger
// one is ignored rather than copied.
inline constexpr std::size_t MaxIccProfileBytes = 16 * 1024 * 1024;

// Decoding helper processes started ahead, in processes: one for each decoding thread,
// so that neither waits for a process to start.
inline constexpr int HelpersAhead = MaxDecodeWorkers;

// How long a helper may take for one picture, wall clock, before it is killed and the
// picture counts as damaged: a 24-megapixel AVIF or JPEG XL takes about a second.
inline constexpr auto HelperTimeout = std::chrono::seconds(20);

// Processor time a helper may use, in seconds: the wall-clock timeout is met first
// unless the machine is idle, and a helper's threads add up.
inline constexpr unsigned HelperCpuSeconds = 30;

// A helper's address space beside what its picture needs, in bytes: its program and the
// decoding libraries, their threads' stacks, the allocator's arenas.
inline constexpr long long HelperBaseBytes = 512LL << 20;

// What a helper holds a pixel at most beside the file and the pixels it hands back, in
// bytes, by format: nothing for those decoded straight into the viewer's memory (PNG,
// WebP, TIFF, their rows aside), the decoded planes and 16-bit samples of an AVIF or a
// HEIF picture, and JPEG XL's floating-point buffers.
inline constexpr long long PlainHelperPixelBytes = 4;
inline constexpr long long PlanarHelperPixelBytes = 20;
inline constexpr long long JxlHelperPixelBytes = 32;

// A JPEG scan shorter than this, in bytes, is entropy-decoded on one thread: below it the
// second thread's start and the hand-over cost more than half its decoding saves.
inline constexpr long long MinSplitScanBytes = 1LL << 20;   // 1 MiB

// The most a split JPEG decode keeps between pictures, in bytes: the file, read whole,
// and the blocks the second thread decodes ahead (128 bytes each). A 24-megapixel 4:2:0
// photo's second part takes 40 MiB; a larger picture is decoded on one thread.
inline constexpr long long MaxSplitFileBytes = 32LL << 20;    // 32 MiB
inline constexpr long long MaxSplitBlockBytes = 64LL << 20;   // 64 MiB

// The work of a JPEG decode after its entropy decoding (inverse DCT, upsampling, colour
// conversion), relative to the second thread's entropy decoding, at each of the decoder's
// scales M/8, M from 1 to 8, in percent: the threads' processor times on 24-megapixel
// 4:2:0 photos of qualities 75 to 95 (bench/README.md). The first thread entropy-decodes
// its part and does that work for it before it takes the second thread's part, so the
// parts balance where the first ends at 1 / (2 + rest) of the scan.
inline constexpr int RestAfterEntropyPercent[8] = {0, 20, 25, 30, 35, 40, 45, 50};

} // namespace imaging
