#pragma once

#include "imaging/jpegscanahead.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <thread>

struct jpeg_decompress_struct;

namespace imaging {

// Whether a JPEG decode may hand part of its entropy decoding to a second thread.
struct JpegSplit {
    bool allowed = false;   // the other core has nothing else to do meanwhile
    // Tests: the second part begins at this share of the scan's bytes, whatever the
    // scan's size; 0: where the two threads' shares of the work balance, for a large scan.
    double forcedAt = 0;
};

// What a decode did with its entropy decoding.
struct JpegSplitReport {
    bool taken = false;           // the second part came from the second thread
    long long syncBlocks = -1;    // blocks the second thread decoded before it fell into step
    // Processor time, in ms: the second thread's, and the first's until it took over.
    double secondThreadMs = 0;
    double firstPartMs = 0;
};

// One decode's split: the first thread decodes the scan's first part inside the JPEG
// library, as it always does; a second thread decodes the rest ahead (JpegScanAhead);
// where the two meet, the library's entropy decoder is handed the second thread's
// blocks instead of decoding them, and its inverse DCT, upsampling and colour
// conversion go on unchanged. Anything unusual leaves the library decoding the whole
// picture itself, so the picture is always the one a plain decode gives.
//
// On the decoding thread: wholeFile, then start after the header is read and attach
// after the decompression is started. Owned outside the decoder's jump point: the
// destructor stops and joins the second thread.
class JpegSplitDecode {
public:
    explicit JpegSplitDecode(JpegSplit way, const std::atomic<bool> *cancel);
    ~JpegSplitDecode();
    JpegSplitDecode(const JpegSplitDecode &) = delete;
    JpegSplitDecode &operator=(const JpegSplitDecode &) = delete;

    // Room for the whole file, kept between decodes, when a split may pay for a file of
    // this many bytes; empty when not (then the file is read as usual).
    std::span<std::uint8_t> wholeFile(long long fileBytes);

    // After the header: starts the second thread when the scan can be split. The file
    // is in the room wholeFile gave, `bytes` of it read, and is the decoder's source.
    void start(const jpeg_decompress_struct &cinfo, std::size_t bytes);

    // After the decompression is started: takes over the entropy decoder's MCU calls,
    // if the library's structures are the ones expected. libraryFunction: any function
    // of the JPEG library, to tell that the decoder's code is the library's own.
    void attach(jpeg_decompress_struct &cinfo, const void *libraryFunction);

    // After the decode: stops the second thread if it still runs, and tells what was done.
    JpegSplitReport finish()
    {
        stopAhead();
        return m_report;
    }

    // The entropy decoder's call for one MCU (the library calls it through client_data).
    bool decodeMcu(jpeg_decompress_struct &cinfo, short (**blocks)[64]);

private:
    void stopAhead();
    bool waitForAhead();
    void look(jpeg_decompress_struct &cinfo, short (**blocks)[64]);
    void takeOver(long long ordinal);
    void handOver(short (**blocks)[64]);

    const JpegSplit m_way;
    const std::atomic<bool> *const m_cancel;
    std::unique_lock<std::mutex> m_lease;   // the kept buffers, while this decode uses them
    const std::uint8_t *m_file = nullptr;
    std::size_t m_size = 0;

    JpegScanLayout m_layout;
    JpegScanTables m_tables;
    std::size_t m_from = 0;        // where the second thread starts
    long long m_firstMcu = -1;     // the MCU there, when it is a restart marker
    const std::uint8_t *m_marker = nullptr;   // that marker's code byte

    // The second thread and what it hands back.
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::condition_variable m_doneChanged;
    bool m_done = false;
    std::unique_ptr<JpegScanAhead> m_ahead;

    // The first thread's side.
    using DecodeMcu = int (*)(jpeg_decompress_struct *, short (**)[64]);
    DecodeMcu m_libraryDecode = nullptr;
    bool m_looking = false;        // the meeting point is still to be found
    bool m_taken = false;          // past it: the blocks come from the second thread
    long long m_mcu = 0;           // the MCU the library is asked for next
    std::size_t m_candidate = 0;   // the first of the second thread's MCU beginnings not passed
    int m_lastDc[JpegScanLayout::MaxBlocks] = {};   // each component's DC so far, modulo 2^16
    long long m_stored = 0;                         // the next stored MCU handed over
    double m_startedMs = 0;   // the first thread's processor time when the second started
    JpegSplitReport m_report;
};

} // namespace imaging
