#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace imaging {

// A sequential Huffman-coded scan's structure, as its frame and scan headers give it.
struct JpegScanLayout {
    static constexpr int MaxBlocks = 10;   // blocks in an MCU at most
    static constexpr int Tables = 4;       // Huffman tables of each kind
    int blocksInMcu = 0;
    int component[MaxBlocks] = {};   // each block's component: its place in the scan
    int dcTable[MaxBlocks] = {};     // the tables the block is decoded with
    int acTable[MaxBlocks] = {};
    long long mcus = 0;              // MCUs in the whole scan
    unsigned restartInterval = 0;    // MCUs from one restart marker to the next; 0: none
};

// A Huffman table as the file defines it.
struct JpegHuffmanTable {
    bool defined = false;
    std::uint8_t counts[17] = {};   // codes of each length, from 1 to 16
    std::uint8_t symbols[256] = {};
};

struct JpegScanTables {
    JpegHuffmanTable dc[JpegScanLayout::Tables];
    JpegHuffmanTable ac[JpegScanLayout::Tables];
};

// Where a data bit of a scan lies: eight times the offset in the file of the byte that
// holds it, plus its place in that byte from the top. A stuffed FF data byte is held
// by the first byte of its FF ... 00 group; the stuffing never holds a bit.
//
// The bit that comes after `bitsBuffered` bits read from the data bytes before `next`.
std::uint64_t jpegBitAddress(const std::uint8_t *file, const std::uint8_t *next, int bitsBuffered);

// The next marker at or after `from` in entropy-coded data, where FF 00 is a data byte
// and FFs before a marker's code are fill: the place of its code byte; nullptr at the end.
const std::uint8_t *jpegNextMarker(const std::uint8_t *from, const std::uint8_t *end);

// Decodes a scan's MCUs from a place after its beginning to its end, on a second thread,
// so that the first, decoding from the beginning, can take them over from there.
//
// Started at a restart marker, it knows the MCU there. Started at an arbitrary byte, it
// does not know where blocks begin: it decodes as if an MCU began there, and records
// where each of its first MCUs began. Huffman codes fall into step with the true ones by
// themselves within a few blocks, so the first thread finds one of those places among
// its own MCU boundaries; from there on both decode alike, but for the DC predictions,
// which is why each block holds its DC difference where its DC goes. A code that no
// table holds before then starts the guess again one bit on.
//
// The blocks are stored as the JPEG library holds them, 64 coefficients in natural
// order, an MCU's blocks one after the other, so that the first thread's inverse DCT
// reads them where they are.
class JpegScanAhead {
public:
    // An MCU's beginning, recorded while the MCU boundaries are guessed.
    struct Candidate {
        std::uint64_t bit;      // the address of its first bit (jpegBitAddress)
        long long ordinal;      // MCUs stored before it
    };

    static constexpr int BlockSize = 64;            // coefficients
    static constexpr long long ChunkBlocks = 1 << 16;   // blocks a chunk of storage holds: 8 MiB

    // Buffers kept between pictures, their pages faulted in once: chunks of blocks,
    // added as a scan needs them and never moved.
    struct Buffers {
        std::vector<std::unique_ptr<std::int16_t[]>> chunks;
        std::vector<Candidate> candidates;
    };

    // The first block of the stored MCU `ordinal`.
    static std::int16_t *mcuAt(Buffers &buffers, int blocksInMcu, long long ordinal);

    // MCUs whose beginnings are recorded when guessing, at most.
    static constexpr long long SyncWindow = 1024;

    JpegScanAhead(const JpegScanLayout &layout, const JpegScanTables &tables, Buffers &buffers);

    // Decodes from `from` (an offset into file, which ends at `size`) to the end of
    // the scan's data, storing `maxMcus` MCUs at most. firstMcu: the MCU there when
    // `from` follows a restart marker; -1 when it is a guess. Stops early when `stop`
    // is set.
    void run(const std::uint8_t *file, std::size_t size, std::size_t from, long long firstMcu, long long maxMcus,
             const std::atomic<bool> &stop);

    // After run:
    bool succeeded() const { return m_succeeded; }
    // MCUs stored, whole and read from real data bytes only.
    long long mcusStored() const { return m_mcus; }
    // Blocks decoded in guesses that were given up, before the last one began.
    long long blocksGivenUp() const { return m_blocksGivenUp; }

private:
    const JpegScanLayout &m_layout;
    const JpegScanTables &m_tables;
    Buffers &m_buffers;
    bool m_succeeded = false;
    long long m_mcus = 0;
    long long m_blocksGivenUp = 0;
};

} // namespace imaging
