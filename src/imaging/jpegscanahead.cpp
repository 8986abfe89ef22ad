#include "imaging/jpegscanahead.h"

#include <cstring>
#include <memory>

namespace imaging {

namespace {

constexpr std::uint8_t Fill = 0xFF;
constexpr std::uint8_t FirstRestart = 0xD0;   // RST0; RST1 to RST7 follow it
constexpr int RestartCodes = 8;
constexpr int BlockSize = JpegScanAhead::BlockSize;
constexpr int MaxCodeLength = 16;
constexpr int FastBits = 9;                    // a code this short is found in one look-up
constexpr int CoefficientBits = 11;            // an AC code and its extra bits this short too

// Zig-zag order to natural order, with sixteen more places past the end where damaged
// data puts a coefficient: the last one, as the JPEG library does.
constexpr std::uint8_t NaturalOrder[BlockSize + 16] = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33,
    40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36,
    29, 22, 15, 23, 30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54,
    47, 55, 62, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63};

// What the next CoefficientBits bits of AC data begin with.
struct AcEntry {
    enum Kind : std::uint8_t { LongCode, Coefficient, EndOfBlock, SixteenZeros, ExtraBitsLater };
    std::int16_t value;    // Coefficient: its value; ExtraBitsLater: how many extra bits follow
    std::uint8_t length;   // bits it takes: the code, and for a Coefficient its extra bits
    std::uint8_t run : 4;  // zeros before the coefficient
    std::uint8_t kind : 4;
};

// The value of `size` extra bits, as the JPEG standard extends them.
inline int extend(std::uint32_t bits, int size)
{
    return bits < (1u << (size - 1)) ? int(bits) - (1 << size) + 1 : int(bits);
}

// A Huffman table ready for decoding.
struct DecodeTable {
    std::uint16_t fast[1 << FastBits];    // (length << 8) | symbol; 0: the code is longer
    AcEntry coefficients[1 << CoefficientBits];   // as an AC table
    std::int32_t maxCode[MaxCodeLength + 1];   // the largest code of each length; -1: none
    std::int32_t valueOffset[MaxCodeLength + 1];
    std::uint8_t symbols[256];
};

void fillCoefficients(DecodeTable &out, std::uint32_t code, int length, std::uint8_t symbol)
{
    const int run = symbol >> 4, size = symbol & 15;
    const int free = CoefficientBits - length;
    for (std::uint32_t rest = 0; rest < (1u << free); ++rest) {
        AcEntry &e = out.coefficients[code << free | rest];
        e.run = std::uint8_t(run);
        e.length = std::uint8_t(length);
        if (size == 0) {
            e.kind = run == 15 ? AcEntry::SixteenZeros : AcEntry::EndOfBlock;
        } else if (length + size <= CoefficientBits) {
            e.kind = AcEntry::Coefficient;
            e.length = std::uint8_t(length + size);
            e.value = std::int16_t(extend(rest >> (free - size), size));
        } else {
            e.kind = AcEntry::ExtraBitsLater;
            e.value = std::int16_t(size);
        }
    }
}

// False for a table the JPEG library refuses too: more than 256 codes, a code of all
// ones, a DC symbol beyond 15.
bool prepare(const JpegHuffmanTable &table, bool dc, DecodeTable &out)
{
    if (!table.defined)
        return false;
    std::memset(&out, 0, sizeof out);
    std::memcpy(out.symbols, table.symbols, sizeof out.symbols);
    int count = 0;
    std::uint32_t code = 0;
    for (int length = 1; length <= MaxCodeLength; ++length) {
        const int n = table.counts[length];
        if (count + n > 256)
            return false;
        out.maxCode[length] = -1;
        if (n > 0) {
            out.valueOffset[length] = count - std::int32_t(code);
            for (int i = 0; i < n; ++i, ++code, ++count) {
                if (code + 1 >= (1u << length))
                    return false;   // a code of all ones, or none left of this length
                if (length <= FastBits) {
                    const int first = int(code << (FastBits - length));
                    for (int j = 0; j < 1 << (FastBits - length); ++j)
                        out.fast[first + j] = std::uint16_t(length << 8 | table.symbols[count]);
                }
                if (length <= CoefficientBits)
                    fillCoefficients(out, code, length, table.symbols[count]);
            }
            out.maxCode[length] = std::int32_t(code) - 1;
        }
        code <<= 1;
    }
    if (dc) {
        for (int i = 0; i < count; ++i) {
            if (table.symbols[i] > 15)
                return false;
        }
    }
    return true;
}

// Reads the data bits of entropy-coded data, the stuffing taken out. At a marker, or at
// the end of the file, it goes on with zero bits, and counts them.
class BitReader {
public:
    BitReader(const std::uint8_t *at, const std::uint8_t *end) : m_next(at), m_end(end) {}

    // At least 32 bits buffered: room for a code and its extra bits.
    void fill()
    {
        if (m_bits >= 32)
            return;
        if (m_end - m_next >= 8) {
            std::uint64_t word;
            std::memcpy(&word, m_next, sizeof word);
            word = __builtin_bswap64(word);
            const std::uint64_t inverse = ~word;
            const bool anyFill = ((inverse - 0x0101010101010101ull) & ~inverse & 0x8080808080808080ull) != 0;
            if (!anyFill) {
                // The byte only partly taken is taken again, whole, by the next fill.
                m_buffer |= word >> m_bits;
                const int bytes = (63 - m_bits) >> 3;
                m_next += bytes;
                m_bits += bytes * 8;
                return;
            }
        }
        fillSlowly();
    }

    std::uint32_t peek(int n) const { return std::uint32_t(m_buffer >> (64 - n)); }
    void skip(int n)
    {
        m_buffer <<= n;
        m_bits -= n;
    }
    std::uint32_t take(int n)
    {
        const std::uint32_t bits = peek(n);
        skip(n);
        return bits;
    }

    // The next symbol of the table; -1 for bits that are no code of it.
    int decode(const DecodeTable &table)
    {
        const int entry = table.fast[peek(FastBits)];
        if (entry) {
            skip(entry >> 8);
            return entry & 0xFF;
        }
        for (int length = FastBits + 1; length <= MaxCodeLength; ++length) {
            const std::int32_t code = std::int32_t(peek(length));
            if (code <= table.maxCode[length]) {
                skip(length);
                return table.symbols[(code + table.valueOffset[length]) & 0xFF];
            }
        }
        return -1;
    }

    // Zero bits were taken for data: the data ran out before.
    bool overrun() const { return m_bits < m_padding; }
    bool ended() const { return m_ended; }
    // The marker that ended the data: its code byte, or the file's end for none.
    const std::uint8_t *markerCode() const { return m_marker; }

    std::uint64_t address(const std::uint8_t *file) const { return jpegBitAddress(file, m_next, m_bits); }

    // Leaves what is buffered: the data go on after the marker that ended them.
    void restartAfter(const std::uint8_t *code)
    {
        m_next = code + 1;
        m_buffer = 0;
        m_bits = 0;
        m_padding = 0;
        m_ended = false;
        m_marker = nullptr;
    }

    const std::uint8_t *next() const { return m_next; }

private:
    void fillSlowly()
    {
        while (m_bits <= 56) {
            if (m_ended) {
                m_bits += 8;
                m_padding += 8;
                continue;
            }
            if (m_next == m_end) {
                m_ended = true;
                m_marker = m_end;
                continue;
            }
            std::uint8_t byte = *m_next;
            if (byte == Fill) {
                const std::uint8_t *after = m_next + 1;
                while (after < m_end && *after == Fill)
                    ++after;
                if (after == m_end || *after != 0) {
                    m_ended = true;
                    m_marker = after;
                    continue;
                }
                m_next = after + 1;   // FF ... 00: one FF data byte
            } else {
                ++m_next;
            }
            m_buffer |= std::uint64_t(byte) << (56 - m_bits);
            m_bits += 8;
        }
    }

    const std::uint8_t *m_next;
    const std::uint8_t *const m_end;
    std::uint64_t m_buffer = 0;   // the unread bits at the top
    int m_bits = 0;               // unread bits buffered
    int m_padding = 0;            // of them, zero bits past the data's end
    bool m_ended = false;
    const std::uint8_t *m_marker = nullptr;
};

// Decodes one block into `block`, its DC difference in the DC's place; false at bits
// that are no code.
inline bool decodeBlock(BitReader &reader, const DecodeTable &dc, const DecodeTable &ac, std::int16_t *block)
{
    std::memset(block, 0, BlockSize * sizeof *block);
    reader.fill();
    const int dcSize = reader.decode(dc);
    if (dcSize < 0)
        return false;
    block[0] = std::int16_t(dcSize ? extend(reader.take(dcSize), dcSize) : 0);
    for (int k = 1; k < BlockSize; ++k) {
        reader.fill();
        const AcEntry e = ac.coefficients[reader.peek(CoefficientBits)];
        int run = e.run, value = e.value;
        if (e.kind == AcEntry::Coefficient) {
            reader.skip(e.length);   // the usual case: code and value in one look
        } else if (e.kind == AcEntry::EndOfBlock) {
            reader.skip(e.length);
            break;
        } else if (e.kind == AcEntry::SixteenZeros) {
            reader.skip(e.length);
            k += 15;
            continue;
        } else {
            int size = value;
            if (e.kind == AcEntry::ExtraBitsLater) {
                reader.skip(e.length);
            } else {
                const int symbol = reader.decode(ac);
                if (symbol < 0)
                    return false;
                run = symbol >> 4;
                size = symbol & 15;
                if (!size) {
                    if (run != 15)
                        break;
                    k += 15;
                    continue;
                }
            }
            value = extend(reader.take(size), size);
        }
        k += run;
        block[NaturalOrder[k]] = std::int16_t(value);
    }
    return true;
}

} // namespace

std::uint64_t jpegBitAddress(const std::uint8_t *file, const std::uint8_t *next, int bitsBuffered)
{
    const int bytes = (bitsBuffered + 7) / 8;
    const std::uint8_t *at = next;
    for (int i = 0; i < bytes; ++i) {
        // Back over one data byte: a plain byte, or an FF ... 00 group.
        --at;
        if (*at == 0 && at > file && at[-1] == Fill) {
            --at;
            while (at > file && at[-1] == Fill)
                --at;
        }
    }
    return std::uint64_t(at - file) * 8 + std::uint64_t(bytes * 8 - bitsBuffered);
}

const std::uint8_t *jpegNextMarker(const std::uint8_t *from, const std::uint8_t *end)
{
    const std::uint8_t *at = from;
    while (at < end) {
        at = static_cast<const std::uint8_t *>(std::memchr(at, Fill, std::size_t(end - at)));
        if (!at)
            return nullptr;
        while (at < end && *at == Fill)
            ++at;
        if (at == end)
            return nullptr;
        if (*at != 0)
            return at;
        ++at;
    }
    return nullptr;
}

std::int16_t *JpegScanAhead::mcuAt(Buffers &buffers, int blocksInMcu, long long ordinal)
{
    const long long perChunk = ChunkBlocks / blocksInMcu;
    const std::size_t chunk = std::size_t(ordinal / perChunk);
    while (buffers.chunks.size() <= chunk)
        buffers.chunks.push_back(std::make_unique_for_overwrite<std::int16_t[]>(ChunkBlocks * BlockSize));
    return buffers.chunks[chunk].get() + ordinal % perChunk * blocksInMcu * BlockSize;
}

JpegScanAhead::JpegScanAhead(const JpegScanLayout &layout, const JpegScanTables &tables, Buffers &buffers)
    : m_layout(layout), m_tables(tables), m_buffers(buffers)
{
}

void JpegScanAhead::run(const std::uint8_t *file, std::size_t size, std::size_t from, long long firstMcu,
                        long long maxMcus, const std::atomic<bool> &stop)
{
    m_succeeded = false;
    m_mcus = 0;
    m_blocksGivenUp = 0;
    m_buffers.candidates.clear();
    const int blocks = m_layout.blocksInMcu;
    if (blocks < 1 || blocks > JpegScanLayout::MaxBlocks || from >= size)
        return;
    const auto tables = std::make_unique<DecodeTable[]>(2 * JpegScanLayout::Tables);
    DecodeTable *dcTables = tables.get(), *acTables = tables.get() + JpegScanLayout::Tables;
    const DecodeTable *dc[JpegScanLayout::MaxBlocks], *ac[JpegScanLayout::MaxBlocks];
    bool prepared[2][JpegScanLayout::Tables] = {};
    for (int b = 0; b < blocks; ++b) {
        const int d = m_layout.dcTable[b], a = m_layout.acTable[b];
        if (d < 0 || d >= JpegScanLayout::Tables || a < 0 || a >= JpegScanLayout::Tables)
            return;
        if (!prepared[0][d] && !prepare(m_tables.dc[d], true, dcTables[d]))
            return;
        if (!prepared[1][a] && !prepare(m_tables.ac[a], false, acTables[a]))
            return;
        prepared[0][d] = prepared[1][a] = true;
        dc[b] = &dcTables[d];
        ac[b] = &acTables[a];
    }

    const bool guessing = firstMcu < 0;
    const long long wanted = guessing ? -1 : m_layout.mcus - firstMcu;   // known only at a marker
    long long mcu = firstMcu;   // the MCU being decoded, when known
    BitReader reader(file + from, file + size);
    long long stored = 0;
    constexpr long long StopLook = 256;   // MCUs between looks at the stop flag
    for (;;) {
        if (stored % StopLook == 0 && stop.load(std::memory_order_relaxed))
            return;
        if (stored == wanted)
            break;
        if (stored == maxMcus)
            return;
        if (guessing && stored < SyncWindow) {
            reader.fill();
            if (!reader.overrun())
                m_buffers.candidates.push_back({reader.address(file), stored});
        }
        std::int16_t *out = mcuAt(m_buffers, blocks, stored);
        bool decoded = true;
        for (int b = 0; b < blocks && decoded; ++b)
            decoded = decodeBlock(reader, *dc[b], *ac[b], out + b * BlockSize);
        if (reader.overrun()) {
            // The data ended: at a restart marker it must end there, and only there.
            if (!guessing)
                return;
            break;
        }
        if (!decoded) {
            if (!guessing || stored >= SyncWindow)
                return;
            // A guess that cannot be right: guess again from the bit after the code
            // that is none, which was not taken.
            reader.skip(1);
            m_blocksGivenUp += stored * blocks;
            m_buffers.candidates.clear();
            stored = 0;
            continue;
        }
        ++stored;
        if (!guessing && m_layout.restartInterval && ++mcu % m_layout.restartInterval == 0 && stored < wanted) {
            // The next restart marker: the first after the data, as the library finds it.
            const std::uint8_t *code = reader.ended() ? reader.markerCode()
                                                      : jpegNextMarker(reader.next(), file + size);
            const long long index = mcu / m_layout.restartInterval - 1;
            if (!code || code == file + size || *code != FirstRestart + index % RestartCodes)
                return;
            reader.restartAfter(code);
        }
    }
    m_mcus = stored;
    m_succeeded = true;
}

} // namespace imaging
