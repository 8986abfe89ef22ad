#include "imaging/jpegscaledecode.h"

#include "imaging/colour.h"
#include "imaging/decodehold.h"
#include "imaging/jpegheader.h"
#include "imaging/jpegsplitdecode.h"
#include "imaging/picturedecode.h"
#include "imaging/picturememory.h"
#include "imaging/resample.h"
#include "system/descriptor.h"
#include "system/fullio.h"
#include "system/regularfile.h"
#include "system/runtimelibrary.h"

#include <cstdio>   // the JPEG library's header needs FILE

#if __has_include(<jpeglib.h>)
#include <jpeglib.h>
#include <jerror.h>
// The ABI of the library looked up below, with its colour-space extensions.
#if JPEG_LIB_VERSION == 62 && defined(JCS_EXTENSIONS)
#define PITORIKA_SCANLINE_JPEG 1
#endif
#endif

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csetjmp>
#include <memory>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

namespace imaging {

namespace {

constexpr int FullScale = 8;   // the decoder's scales are M / 8

// A stored size at the decoder's scale M/8, rounded up as the decoder does.
QSize atDecoderScale(QSize stored, int m)
{
    return QSize(int(((long long)stored.width() * m + FullScale - 1) / FullScale),
                 int(((long long)stored.height() * m + FullScale - 1) / FullScale));
}

// Smallest M of the decoder's M/8 scales whose result covers the size; the
// full size when none does.
int scaleFor(QSize stored, QSize size)
{
    for (int m = 1; m < FullScale; ++m) {
        const QSize scaled = atDecoderScale(stored, m);
        if (scaled.width() >= size.width() && scaled.height() >= size.height())
            return m;
    }
    return FullScale;
}

} // namespace

QSize jpegDecoderSize(QSize stored, QSize atLeast)
{
    return atDecoderScale(stored, scaleFor(stored, atLeast));
}

#ifdef PITORIKA_SCANLINE_JPEG

namespace {

// The system's JPEG library, the one the toolkit's own JPEG reader runs on. It is
// looked up at run time, so that the program builds and runs without it, then
// decoding every JPEG the toolkit's way.
struct JpegLibrary {
    decltype(&jpeg_std_error) stdError = nullptr;
    decltype(&jpeg_CreateDecompress) createDecompress = nullptr;
    decltype(&jpeg_destroy_decompress) destroyDecompress = nullptr;
    decltype(&jpeg_read_header) readHeader = nullptr;
    decltype(&jpeg_save_markers) saveMarkers = nullptr;
    decltype(&jpeg_calc_output_dimensions) calcOutputDimensions = nullptr;
    decltype(&jpeg_start_decompress) startDecompress = nullptr;
    decltype(&jpeg_read_scanlines) readScanlines = nullptr;
    decltype(&jpeg_resync_to_restart) resyncToRestart = nullptr;

    bool loaded() const { return resyncToRestart != nullptr; }

    static const JpegLibrary &instance()
    {
        static const JpegLibrary library = load();
        return library;
    }

private:
    static JpegLibrary load()
    {
        const os::RuntimeLibrary library("libjpeg.so.62");
        const auto get = [&library](auto &fn, const char *name) {
            fn = library.function<std::remove_pointer_t<std::remove_reference_t<decltype(fn)>>>(name);
            return fn != nullptr;
        };
        JpegLibrary found;
        if (get(found.stdError, "jpeg_std_error") && get(found.createDecompress, "jpeg_CreateDecompress")
            && get(found.destroyDecompress, "jpeg_destroy_decompress")
            && get(found.readHeader, "jpeg_read_header")
            && get(found.saveMarkers, "jpeg_save_markers")
            && get(found.calcOutputDimensions, "jpeg_calc_output_dimensions")
            && get(found.startDecompress, "jpeg_start_decompress")
            && get(found.readScanlines, "jpeg_read_scanlines")
            && get(found.resyncToRestart, "jpeg_resync_to_restart"))
            return found;
        return JpegLibrary();
    }
};

// Reads the file in large blocks and stops the decode when cancel is set.
struct Source {
    jpeg_source_mgr pub;
    int fd;
    const std::atomic<bool> *cancel;
    JOCTET *buffer;
    std::size_t capacity;
    bool ended;   // the file gave no more bytes: an end marker stands in for the rest
};

struct Errors {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

constexpr std::size_t ReadBlock = 256 * 1024;
constexpr JOCTET FakeEnd[] = {0xFF, JPEG_EOI};

extern "C" {

void initSource(j_decompress_ptr) {}
void termSource(j_decompress_ptr) {}

boolean fillInput(j_decompress_ptr cinfo)
{
    Source *src = reinterpret_cast<Source *>(cinfo->src);
    if (src->cancel && *src->cancel)
        ERREXIT(cinfo, JERR_FILE_READ);
    const long n = src->ended ? 0 : os::readSome(src->fd, src->buffer, src->capacity);
    if (n <= 0) {
        // A damaged or cut file: end it here, as the decoder advises; what was
        // decoded so far stays, the rest comes out flat.
        WARNMS(cinfo, JWRN_JPEG_EOF);
        src->ended = true;
        src->pub.next_input_byte = FakeEnd;
        src->pub.bytes_in_buffer = sizeof FakeEnd;
        return TRUE;
    }
    src->pub.next_input_byte = src->buffer;
    src->pub.bytes_in_buffer = std::size_t(n);
    return TRUE;
}

void skipInput(j_decompress_ptr cinfo, long count)
{
    Source *src = reinterpret_cast<Source *>(cinfo->src);
    while (count > long(src->pub.bytes_in_buffer)) {
        count -= long(src->pub.bytes_in_buffer);
        fillInput(cinfo);
        // A skip past the file's end ends there, at the end marker put in its place,
        // rather than taking that marker's two bytes a time for the rest of the count.
        if (src->ended)
            return;
    }
    if (count > 0) {
        src->pub.next_input_byte += count;
        src->pub.bytes_in_buffer -= std::size_t(count);
    }
}

void errorExit(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<Errors *>(cinfo->err)->jump, 1);
}

void quiet(j_common_ptr) {}

} // extern "C"

constexpr unsigned MarkerLimit = 0xFFFF;   // a marker's whole payload
constexpr int RgbBytes = 3, CmykBytes = 4;

JpegColour colourOf(const jpeg_decompress_struct &cinfo)
{
    std::vector<JpegMarker> markers;
    for (jpeg_saved_marker_ptr m = cinfo.marker_list; m; m = m->next)
        markers.push_back({m->marker, m->data, m->data_length});
    return jpegColour(markers);
}

enum class Outcome { Done, Failed, NotHandled };

// Where the decoder's rows go: into the resampler, to come out at the size
// asked for, or straight into a picture at the decoder's own scale.
enum class Target { Resampled, DecoderScale };

// What the decode leaves behind for the caller: all of it is owned outside
// the jump point, so that no destructor is skipped when the decoder gives up.
struct Decoding {
    QImage out;
    std::vector<JSAMPLE> rows;
    std::vector<std::uint8_t> rgb;              // one row of CMYK turned into RGB
    std::unique_ptr<StreamingResampler> resampler;
    JpegColour colour;
    bool cmyk = false;
    ColourTransforms::Cmyk toRgb;
    JpegSplitReport split;
};

// Reads rows until the last, each read by readRows; it stops early, Failed, when the
// decode is cancelled. The lambdas it is given capture references only, plain data
// that a jump back may leave behind.
template <class ReadRows>
Outcome readAllRows(jpeg_decompress_struct &cinfo, const std::atomic<bool> *cancel, ReadRows readRows)
{
    while (cinfo.output_scanline < cinfo.output_height) {
        DecodeHold::pausePoint(cancel);
        if (cancel && *cancel)
            return Outcome::Failed;
        readRows();
    }
    return Outcome::Done;
}

// Between the jump point and a jump back only plain data lives: the picture,
// the buffers and the resampler are the caller's.
Outcome runDecode(const JpegLibrary &lib, jpeg_decompress_struct &cinfo, Errors &errors, Source &source,
                  QSize size, Target target, const ColourTransforms &colours, Decoding &d,
                  JpegSplitDecode &split, const std::atomic<bool> *cancel)
{
    if (setjmp(errors.jump))
        return Outcome::Failed;
    lib.createDecompress(&cinfo, JPEG_LIB_VERSION, sizeof(cinfo));
    // Buffers beyond a picture's budget (the coefficients of a progressive picture whose
    // scans say more than its frame) fail the decode instead of being allocated.
    cinfo.mem->max_memory_to_use = long(pictureBudgetBytes());
    cinfo.src = &source.pub;
    lib.saveMarkers(&cinfo, JpegApp2, MarkerLimit);
    lib.saveMarkers(&cinfo, JpegApp14, MarkerLimit);
    if (lib.readHeader(&cinfo, TRUE) != JPEG_HEADER_OK)
        return Outcome::Failed;
    d.colour = colourOf(cinfo);
    d.cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    // CMYK becomes RGB in the display's colours, which only a resampled decode is given.
    if (d.cmyk && target == Target::DecoderScale)
        return Outcome::NotHandled;
    cinfo.scale_num = unsigned(scaleFor(QSize(int(cinfo.image_width), int(cinfo.image_height)), size));
    cinfo.scale_denom = FullScale;
    // Grey pictures are spread to RGB by the decoder; CMYK is turned into RGB here.
    cinfo.out_color_space = d.cmyk ? JCS_CMYK : JCS_RGB;
    cinfo.dct_method = JDCT_ISLOW;
    cinfo.do_fancy_upsampling = TRUE;
    lib.calcOutputDimensions(&cinfo);
    const QSize scaled(int(cinfo.output_width), int(cinfo.output_height));
    if (cinfo.output_components != (d.cmyk ? CmykBytes : RgbBytes))
        return Outcome::NotHandled;

    d.out = picturePrepared(target == Target::DecoderScale ? scaled : size, QImage::Format_RGB888);
    if (d.out.isNull())
        return Outcome::Failed;
    split.start(cinfo, source.capacity);
    lib.startDecompress(&cinfo);
    split.attach(cinfo, reinterpret_cast<const void *>(lib.readHeader));
    if (target == Target::DecoderScale) {
        // Straight into the picture's rows.
        return readAllRows(cinfo, cancel, [&] {
            JSAMPROW row = d.out.scanLine(int(cinfo.output_scanline));
            lib.readScanlines(&cinfo, &row, 1);
        });
    }
    d.resampler = std::make_unique<StreamingResampler>(scaled, d.out);
    if (d.cmyk)
        d.toRgb = colours.cmyk(d.colour.profile, d.colour.adobe);
    constexpr int MaxRows = 16;
    const int batch = std::clamp(cinfo.rec_outbuf_height, 1, MaxRows);
    const std::size_t stride = std::size_t(scaled.width()) * std::size_t(cinfo.output_components);
    d.rows.resize(stride * std::size_t(batch));
    if (d.cmyk)
        d.rgb.resize(std::size_t(scaled.width()) * RgbBytes);
    JSAMPROW pointers[MaxRows];
    for (int i = 0; i < batch; ++i)
        pointers[i] = d.rows.data() + stride * std::size_t(i);

    return readAllRows(cinfo, cancel, [&] {
        const JDIMENSION got = lib.readScanlines(&cinfo, pointers, JDIMENSION(batch));
        for (JDIMENSION i = 0; i < got; ++i) {
            if (d.cmyk) {
                d.toRgb.toRgb(pointers[i], d.rgb.data(), scaled.width());
                d.resampler->addRow(d.rgb.data());
            } else {
                d.resampler->addRow(pointers[i]);
            }
        }
    });
}

// One decode of the file in the given way; nothing when the file cannot be opened.
std::optional<Outcome> decodeFile(const std::string &file, QSize size, Target target,
                                  const ColourTransforms &colours, Decoding &decoding, JpegSplit way,
                                  const std::atomic<bool> *cancel)
{
    const JpegLibrary &lib = JpegLibrary::instance();
    const os::Descriptor fd(os::openRegularFile(file));
    if (fd.get() < 0)
        return std::nullopt;
    ::posix_fadvise(fd.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    struct stat info;
    const long long fileBytes = ::fstat(fd.get(), &info) == 0 ? (long long)info.st_size : 0;
    Source source{};
    source.fd = fd.get();
    source.cancel = cancel;
    // A split decode's two threads read the file from memory, all of it read at once.
    JpegSplitDecode split(way, cancel);
    const std::span<std::uint8_t> whole = split.wholeFile(fileBytes);
    std::unique_ptr<JOCTET[]> block;
    if (!whole.empty()) {
        std::size_t got = 0;
        while (got < whole.size()) {
            const long n = os::readSome(fd.get(), whole.data() + got, whole.size() - got);
            if (n <= 0)
                break;
            got += std::size_t(n);
        }
        source.buffer = whole.data();
        source.capacity = got;
        source.pub.next_input_byte = whole.data();
        source.pub.bytes_in_buffer = got;
        source.ended = true;   // nothing is read into it again while the second thread reads it
    } else {
        // A block no larger than the file, and not cleared: every byte of it is read into.
        source.capacity = fileBytes > 0 ? std::min(ReadBlock, std::size_t(fileBytes)) : ReadBlock;
        block.reset(new JOCTET[source.capacity]);
        source.buffer = block.get();
    }
    source.pub.init_source = initSource;
    source.pub.fill_input_buffer = fillInput;
    source.pub.skip_input_data = skipInput;
    source.pub.resync_to_restart = lib.resyncToRestart;
    source.pub.term_source = termSource;

    Errors errors{};
    jpeg_decompress_struct cinfo{};
    cinfo.err = lib.stdError(&errors.pub);
    errors.pub.error_exit = errorExit;
    errors.pub.output_message = quiet;

    const Outcome outcome = runDecode(lib, cinfo, errors, source, size, target, colours, decoding, split, cancel);
    lib.destroyDecompress(&cinfo);
    decoding.split = split.finish();
    return outcome;
}

} // namespace

ScaledJpeg decodeJpegScaled(const std::string &file, QSize size, const ColourTransforms &colours,
                            const std::atomic<bool> *cancel, JpegSplit split)
{
    ScaledJpeg result;
    if (!JpegLibrary::instance().loaded() || size.isEmpty())
        return result;
    Decoding decoding;
    const std::optional<Outcome> outcome = decodeFile(file, size, Target::Resampled, colours, decoding, split, cancel);
    if (outcome == Outcome::NotHandled)
        return result;
    result.handled = true;
    result.unreadable = !outcome;
    result.split = decoding.split;
    if (outcome == Outcome::Done) {
        // CMYK came out in the display's colours already; RGB is converted once it is small.
        if (!decoding.cmyk)
            colours.convert(decoding.out, decoding.colour.profile);
        result.image = decoding.out;
    }
    return result;
}

DecoderScaledJpeg decodeJpegAtDecoderScale(const std::string &file, QSize atLeast,
                                           const std::atomic<bool> *cancel, JpegSplit split)
{
    DecoderScaledJpeg result;
    if (!JpegLibrary::instance().loaded() || atLeast.isEmpty())
        return result;
    // No colours are applied on this way: any will do.
    static const ColourTransforms unused;
    Decoding decoding;
    const std::optional<Outcome> outcome =
        decodeFile(file, atLeast, Target::DecoderScale, unused, decoding, split, cancel);
    if (outcome == Outcome::NotHandled)
        return result;
    result.handled = true;
    result.split = decoding.split;
    if (outcome == Outcome::Done) {
        result.image = decoding.out;
        result.profile = decoding.colour.profile;
    }
    return result;
}

#else

ScaledJpeg decodeJpegScaled(const std::string &, QSize, const ColourTransforms &, const std::atomic<bool> *,
                            JpegSplit)
{
    return ScaledJpeg();
}

DecoderScaledJpeg decodeJpegAtDecoderScale(const std::string &, QSize, const std::atomic<bool> *, JpegSplit)
{
    return DecoderScaledJpeg();
}

#endif

} // namespace imaging
