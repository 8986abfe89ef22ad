#include "imaging/jpegsplitdecode.h"

#include "imaging/tunables.h"
#include "system/runtimelibrary.h"

#include <cstdio>   // the JPEG library's header needs FILE

#if __has_include(<jpeglib.h>)
#include <jpeglib.h>
#include <jerror.h>

#include "imaging/jpeginternals.h"

#include <dlfcn.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

namespace imaging {

namespace {

// Buffers one split decode at a time uses, kept between pictures: fresh pages cost
// more to fault in than the split saves on a picture.
struct KeptBuffers {
    std::mutex lease;
    std::vector<std::uint8_t> file;
    JpegScanAhead::Buffers ahead;
};

// This thread's processor time, in ms.
double threadMs()
{
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

KeptBuffers &kept()
{
    static KeptBuffers buffers;
    return buffers;
}

// Whether the loaded library is the release whose structures jpeginternals.h declares.
bool testedLibrary(const jpeg_decompress_struct &cinfo)
{
    static const bool noLaterSeries =
        os::RuntimeLibrary("libjpeg.so.62").function<void()>(jpeginternals::LaterSeriesSymbol) == nullptr;
    const char *const *messages = cinfo.err ? cinfo.err->jpeg_message_table : nullptr;
    return noLaterSeries && messages && cinfo.err->last_jpeg_message >= JMSG_COPYRIGHT
           && messages[JMSG_COPYRIGHT]
           && std::strcmp(messages[JMSG_COPYRIGHT], jpeginternals::TestedCopyright) == 0;
}

// The scan's MCUs and blocks, worked out as the library does it for a scan of all
// the frame's components. False for a scan this way does not take.
bool layoutOf(const jpeg_decompress_struct &cinfo, JpegScanLayout &layout)
{
    if (cinfo.progressive_mode || cinfo.arith_code || cinfo.data_precision != 8 || cinfo.comps_in_scan < 1
        || cinfo.comps_in_scan != cinfo.num_components || cinfo.comps_in_scan > jpeginternals::MaxComponentsInScan)
        return false;
    constexpr int BlockSide = 8;
    int maxH = 1, maxV = 1;
    for (int c = 0; c < cinfo.num_components; ++c) {
        maxH = std::max(maxH, cinfo.comp_info[c].h_samp_factor);
        maxV = std::max(maxV, cinfo.comp_info[c].v_samp_factor);
    }
    const auto ceilDiv = [](long long a, long long b) { return (a + b - 1) / b; };
    layout = JpegScanLayout();
    if (cinfo.comps_in_scan == 1) {
        const jpeg_component_info &c = *cinfo.cur_comp_info[0];
        const long long width = ceilDiv((long long)cinfo.image_width * c.h_samp_factor, maxH);
        const long long height = ceilDiv((long long)cinfo.image_height * c.v_samp_factor, maxV);
        layout.blocksInMcu = 1;
        layout.mcus = ceilDiv(width, BlockSide) * ceilDiv(height, BlockSide);
        layout.dcTable[0] = c.dc_tbl_no;
        layout.acTable[0] = c.ac_tbl_no;
    } else {
        layout.mcus = ceilDiv(cinfo.image_width, (long long)maxH * BlockSide)
                      * ceilDiv(cinfo.image_height, (long long)maxV * BlockSide);
        for (int s = 0; s < cinfo.comps_in_scan; ++s) {
            const jpeg_component_info &c = *cinfo.cur_comp_info[s];
            for (int n = 0; n < c.h_samp_factor * c.v_samp_factor; ++n) {
                if (layout.blocksInMcu == JpegScanLayout::MaxBlocks)
                    return false;
                layout.component[layout.blocksInMcu] = s;
                layout.dcTable[layout.blocksInMcu] = c.dc_tbl_no;
                layout.acTable[layout.blocksInMcu] = c.ac_tbl_no;
                ++layout.blocksInMcu;
            }
        }
    }
    layout.restartInterval = cinfo.restart_interval;
    return layout.blocksInMcu > 0 && layout.mcus > 1;
}

void copyTables(const jpeg_decompress_struct &cinfo, JpegScanTables &tables)
{
    const auto copy = [](const JHUFF_TBL *from, JpegHuffmanTable &to) {
        to.defined = from != nullptr;
        if (!from)
            return;
        std::copy(std::begin(from->bits), std::end(from->bits), to.counts);
        std::copy(std::begin(from->huffval), std::end(from->huffval), to.symbols);
    };
    for (int t = 0; t < JpegScanLayout::Tables; ++t) {
        copy(cinfo.dc_huff_tbl_ptrs[t], tables.dc[t]);
        copy(cinfo.ac_huff_tbl_ptrs[t], tables.ac[t]);
    }
}

// The share of the scan's bytes the first thread decodes, at the decoder's scale M/8.
double balancedShare(unsigned scaleNum, unsigned scaleDenom)
{
    const int m = int(std::clamp<long long>(scaleDenom ? 8LL * scaleNum / scaleDenom : 8, 1, 8));
    return 1.0 / (2.0 + RestAfterEntropyPercent[m - 1] / 100.0);
}

extern "C" boolean splitDecodeMcu(j_decompress_ptr cinfo, JBLOCKROW *blocks)
{
    return static_cast<JpegSplitDecode *>(cinfo->client_data)->decodeMcu(*cinfo, blocks) ? TRUE : FALSE;
}

jpeginternals::HuffmanDecoder &huffmanDecoder(jpeg_decompress_struct &cinfo)
{
    return *reinterpret_cast<jpeginternals::HuffmanDecoder *>(cinfo.entropy);
}

} // namespace

JpegSplitDecode::JpegSplitDecode(JpegSplit way, const std::atomic<bool> *cancel)
    : m_way(way), m_cancel(cancel)
{
}

JpegSplitDecode::~JpegSplitDecode()
{
    stopAhead();
}

void JpegSplitDecode::stopAhead()
{
    if (m_thread.joinable()) {
        m_stop = true;
        m_thread.join();
    }
}

std::span<std::uint8_t> JpegSplitDecode::wholeFile(long long fileBytes)
{
    const bool forced = m_way.forcedAt > 0;
    if (!(m_way.allowed || forced) || fileBytes <= 0 || fileBytes > MaxSplitFileBytes
        || (!forced && fileBytes < MinSplitScanBytes))
        return {};
    m_lease = std::unique_lock<std::mutex>(kept().lease, std::try_to_lock);
    if (!m_lease.owns_lock())
        return {};
    std::vector<std::uint8_t> &file = kept().file;
    if (file.size() < std::size_t(fileBytes))
        file.resize(std::size_t(fileBytes));
    return std::span<std::uint8_t>(file.data(), std::size_t(fileBytes));
}

void JpegSplitDecode::start(const jpeg_decompress_struct &cinfo, std::size_t bytes)
{
    if (!m_lease.owns_lock() || !cinfo.src || !testedLibrary(cinfo) || !layoutOf(cinfo, m_layout))
        return;
    const std::uint8_t *file = kept().file.data();
    const std::uint8_t *data = cinfo.src->next_input_byte;
    if (data < file || data >= file + bytes)
        return;
    const std::size_t scanStart = std::size_t(data - file);
    const std::size_t scanBytes = bytes - scanStart;
    const bool forced = m_way.forcedAt > 0;
    if (!forced && (long long)scanBytes < MinSplitScanBytes)
        return;
    const double share = forced ? std::min(m_way.forcedAt, 1.0) : balancedShare(cinfo.scale_num, cinfo.scale_denom);
    std::size_t from = scanStart + std::size_t(share * double(scanBytes));
    if (m_layout.restartInterval) {
        // Restart markers in their order up to the first at or after that point: the
        // second part begins at it, where the MCU is known and the DC predictions are 0.
        const std::uint8_t *end = file + bytes;
        long long index = 0;
        for (const std::uint8_t *code = jpegNextMarker(data, end);; code = jpegNextMarker(code + 1, end), ++index) {
            constexpr int FirstRestart = JPEG_RST0, RestartCodes = 8;
            if (!code || *code != FirstRestart + index % RestartCodes)
                return;
            if (std::size_t(code - file) >= from) {
                m_firstMcu = (index + 1) * m_layout.restartInterval;
                m_marker = code;
                from = std::size_t(code - file) + 1;
                break;
            }
        }
        if (m_firstMcu >= m_layout.mcus)
            return;
    } else {
        // Not within an FF ... 00 group: its stuffing and fill hold no data bits.
        while (from < bytes && file[from - 1] == 0xFF)
            ++from;
    }
    if (from >= bytes)
        return;
    // The second part's blocks, from its share of the bytes with some to spare, and
    // never beyond what may be kept.
    constexpr double Spare = 1.25;
    const long long blockBytes = m_layout.blocksInMcu * (long long)sizeof(JBLOCK);
    const long long maxMcus = MaxSplitBlockBytes / blockBytes;
    const double secondShare = m_firstMcu >= 0 ? double(m_layout.mcus - m_firstMcu) / double(m_layout.mcus)
                                               : double(bytes - from) / double(scanBytes) * Spare;
    if (!forced && secondShare * double(m_layout.mcus) > double(maxMcus))
        return;
    copyTables(cinfo, m_tables);
    m_file = file;
    m_size = bytes;
    m_from = from;
    m_ahead = std::make_unique<JpegScanAhead>(m_layout, m_tables, kept().ahead);
    m_startedMs = threadMs();
    m_thread = std::thread([this, maxMcus] {
        const double from = threadMs();
        m_ahead->run(m_file, m_size, m_from, m_firstMcu, maxMcus, m_stop);
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_report.secondThreadMs = threadMs() - from;
            m_done = true;
        }
        m_doneChanged.notify_all();
    });
}

void JpegSplitDecode::attach(jpeg_decompress_struct &cinfo, const void *libraryFunction)
{
    if (!m_thread.joinable())
        return;
    // The library's own decoder, freshly started, where this program expects its fields.
    jpeginternals::HuffmanDecoder &decoder = huffmanDecoder(cinfo);
    Dl_info ours{}, library{};
    bool expected = cinfo.entropy && decoder.pub.decodeMcu && !decoder.pub.insufficientData
                    && decoder.bitState.bitsLeft == 0 && decoder.restartsToGo == cinfo.restart_interval
                    && ::dladdr(reinterpret_cast<const void *>(decoder.pub.decodeMcu), &ours)
                    && ::dladdr(libraryFunction, &library) && ours.dli_fbase == library.dli_fbase
                    && cinfo.blocks_in_MCU == m_layout.blocksInMcu
                    && (long long)cinfo.MCUs_per_row * cinfo.MCU_rows_in_scan == m_layout.mcus
                    && !cinfo.buffered_image;
    for (int c = 0; expected && c < cinfo.comps_in_scan; ++c)
        expected = decoder.lastDcValue[c] == 0 && cinfo.cur_comp_info[c]->component_needed;
    for (int b = 0; expected && b < m_layout.blocksInMcu; ++b)
        expected = cinfo.MCU_membership[b] == m_layout.component[b];
    if (!expected) {
        stopAhead();
        return;
    }
    m_libraryDecode = reinterpret_cast<DecodeMcu>(decoder.pub.decodeMcu);
    cinfo.client_data = this;
    decoder.pub.decodeMcu = splitDecodeMcu;
    m_looking = true;
}

bool JpegSplitDecode::decodeMcu(jpeg_decompress_struct &cinfo, JBLOCKROW *blocks)
{
    if (m_taken) {
        handOver(blocks);
        ++m_mcu;
        return true;
    }
    if (!m_libraryDecode(&cinfo, blocks))
        return false;
    ++m_mcu;
    if (m_looking)
        look(cinfo, blocks);
    return true;
}

bool JpegSplitDecode::waitForAhead()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_done) {
        if (m_cancel && *m_cancel)
            return false;
        m_doneChanged.wait_for(lock, CancelLook);
    }
    return m_ahead->succeeded();
}

void JpegSplitDecode::look(jpeg_decompress_struct &cinfo, JBLOCKROW *blocks)
{
    for (int b = 0; b < m_layout.blocksInMcu; ++b)
        m_lastDc[m_layout.component[b]] = blocks[b][0][0];
    // At a restart marker the library's MCU count tells where it is; elsewhere its
    // place in the data, once it has read as far as the second thread's start.
    const std::uint8_t *next = cinfo.src->next_input_byte;
    if (m_firstMcu >= 0 ? m_mcu < m_firstMcu : next < m_file + m_from)
        return;
    const auto giveUp = [this] {
        m_looking = false;
        stopAhead();
    };
    if (!waitForAhead())
        return giveUp();
    if (m_firstMcu >= 0) {
        if (m_mcu != m_firstMcu)
            return giveUp();
        // The library would go on at the same restart marker.
        const bool atMarker = cinfo.unread_marker ? next - 1 == m_marker && cinfo.unread_marker == *m_marker
                                                  : jpegNextMarker(next, m_file + m_size) == m_marker;
        if (!atMarker)
            return giveUp();
        return takeOver(0);
    }
    // Only bits read from the data: at a marker the library buffers zero bits.
    const jpeginternals::HuffmanDecoder &decoder = huffmanDecoder(cinfo);
    if (cinfo.unread_marker || decoder.pub.insufficientData)
        return giveUp();
    const std::uint64_t here = jpegBitAddress(m_file, next, decoder.bitState.bitsLeft);
    const std::vector<JpegScanAhead::Candidate> &candidates = kept().ahead.candidates;
    while (m_candidate < candidates.size() && candidates[m_candidate].bit < here)
        ++m_candidate;
    if (m_candidate == candidates.size())
        return giveUp();
    if (candidates[m_candidate].bit == here)
        takeOver(candidates[m_candidate].ordinal);
}

void JpegSplitDecode::takeOver(long long ordinal)
{
    m_looking = false;
    // The second thread's MCUs from here on must reach the scan's end.
    if (m_ahead->mcusStored() - ordinal < m_layout.mcus - m_mcu) {
        stopAhead();
        return;
    }
    m_taken = true;
    m_stored = ordinal;
    m_report.firstPartMs = threadMs() - m_startedMs;
    m_report.taken = true;
    m_report.syncBlocks = m_ahead->blocksGivenUp() + ordinal * m_layout.blocksInMcu;
}

// The coefficient controller's MCU pointers are turned to the stored blocks, which its
// inverse DCT then reads; it clears them before the next MCU, as it does its own.
void JpegSplitDecode::handOver(JBLOCKROW *blocks)
{
    // Predictions start again at 0 after each restart marker.
    if (m_layout.restartInterval && m_mcu % m_layout.restartInterval == 0)
        std::fill(std::begin(m_lastDc), std::end(m_lastDc), 0);
    static_assert(sizeof(JBLOCK) == JpegScanAhead::BlockSize * sizeof(std::int16_t));
    std::int16_t *stored = JpegScanAhead::mcuAt(kept().ahead, m_layout.blocksInMcu, m_stored++);
    for (int b = 0; b < m_layout.blocksInMcu; ++b, stored += JpegScanAhead::BlockSize) {
        int &dc = m_lastDc[m_layout.component[b]];
        dc = std::int16_t(std::uint16_t(dc + stored[0]));
        stored[0] = std::int16_t(dc);
        blocks[b] = reinterpret_cast<JBLOCKROW>(stored);
    }
}

} // namespace imaging

#endif
