/*
 * Runs one decode per helper process and hands each one the picture's file and a fresh memory
 * file. take() hands out a process started ahead and starts its replacement under the mutex.
 * decode() sends a Request with the stored size and resource limits, then waits for the Reply
 * until the timeout or cancel. It checks the Reply with checkedAnswer, then maps the memory file
 * and wraps its pixels in a QImage without copying them.
 */
#include "imaging/helperdecode.h"

#include "decodehelper/protocol.h"
#include "imaging/cicpprofile.h"
#include "imaging/helperreply.h"
#include "imaging/picturedecode.h"
#include "imaging/picturememory.h"
#include "imaging/tunables.h"
#include "system/descriptor.h"
#include "system/regularfile.h"

#include <sys/mman.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>

namespace imaging {

namespace {

// A picture's pixels in the memory file, shown by an image until it lets them go.
void unmapPixels(void *info)
{
    // info is the pair allocated for the image in decode(): the mapping's address and length,
    // freed here once the image releases its pixels.
    const auto *mapping = static_cast<std::pair<void *, std::size_t> *>(info);
    munmap(mapping->first, mapping->second);
    delete mapping;
}

} // namespace

HelperDecoder::HelperDecoder(std::string program, std::chrono::milliseconds timeout)
    : m_program(std::move(program)), m_timeout(timeout)
{
    const std::lock_guard lock(m_mutex);
    for (int i = 0; i < HelpersAhead; ++i)
        m_ready.push_back(os::HelperProcess::start(m_program));
}

HelperDecoder::~HelperDecoder() = default;

os::HelperProcess HelperDecoder::take() const
{
    const std::lock_guard lock(m_mutex);
    // With none ready, one is started now, so the decode waits for that start.
    os::HelperProcess helper = m_ready.empty() ? os::HelperProcess::start(m_program) : std::move(m_ready.front());
    if (!m_ready.empty())
        m_ready.pop_front();
    // The next one starts while this one decodes.
    m_ready.push_back(os::HelperProcess::start(m_program));
    // Only the first failure to start is written to stderr; later ones are silent.
    if (!helper.running() && !m_told) {
        m_told = true;
        std::fprintf(stderr, "pitorika: the decoding helper %s cannot be started\n", m_program.c_str());
    }
    return helper;
}

HelperPicture HelperDecoder::decode(const core::PictureSource &source, const std::atomic<bool> *cancel) const
{
    HelperPicture out;
    const os::Descriptor file(os::openRegularFile(source.file));
    if (!file.valid()) {
        out.fault = core::PictureFault::Unreadable;
        return out;
    }
    const os::Descriptor memory(memfd_create("pitorika-picture", MFD_CLOEXEC));
    // Without a memory file the fault stays Damaged, the default of HelperPicture.
    if (!memory.valid())
        return out;
    os::HelperProcess helper = take();
    struct stat fileInfo {};
    if (fstat(file.get(), &fileInfo) != 0)
        return out;
    // The header's size turned back by its orientation, since the helper decodes the picture as
    // stored. The reply must name this very size (checkedAnswer).
    const QSize stored = turnedSize(pictureSize(source), source.orientation);
    decodehelper::Request request;
    request.format = std::uint32_t(source.format);
    request.width = std::uint32_t(stored.width());
    request.height = std::uint32_t(stored.height());
    request.addressSpace =
        std::uint64_t(helperAddressSpace(source.format, (long long)stored.width() * stored.height(), fileInfo.st_size));
    request.cpuSeconds = HelperCpuSeconds;
    const int descriptors[] = {file.get(), memory.get()};
    if (!helper.send(std::span(reinterpret_cast<const std::uint8_t *>(&request), sizeof request), descriptors))
        return out;
    decodehelper::Reply reply;
    // One byte more than a Reply, so a longer message shows as the wrong size and is refused
    // rather than cut to fit.
    std::uint8_t message[sizeof reply + 1];
    const long got = helper.receive(std::span(message), std::chrono::steady_clock::now() + m_timeout,
                                    [cancel] { return cancel && *cancel; });
    helper.end();
    struct stat info {};
    // The memory file's own size bounds what the reply may claim to have written into it.
    if (got < 0 || fstat(memory.get(), &info) != 0)
        return out;
    const std::optional<HelperAnswer> answer =
        checkedAnswer(std::span(message, std::size_t(got)), request, std::uint64_t(info.st_size));
    if (!answer)
        return out;
    const std::size_t mapped = std::size_t(answer->pixelBytes + answer->iccBytes);
    // Pixels, then any ICC bytes right after them, in one mapping. It stays valid after the
    // descriptor closes on return.
    void *bytes = mmap(nullptr, mapped, PROT_READ, MAP_SHARED, memory.get(), 0);
    if (bytes == MAP_FAILED)
        return out;
    const auto *pixels = static_cast<const uchar *>(bytes);
    if (answer->colour == decodehelper::Colour::Icc)
        out.profile.assign(pixels + answer->pixelBytes, pixels + mapped);
    else if (answer->colour == decodehelper::Colour::Primaries)
        out.profile = profileOfPrimaries(answer->primaries);
    const QImage::Format format = answer->opaque          ? QImage::Format_RGBX8888
                                  : answer->premultiplied ? QImage::Format_RGBA8888_Premultiplied
                                                          : QImage::Format_RGBA8888;
    // Rows are width × 4 bytes with no padding, as checkedAnswer counted them.
    out.image = QImage(pixels, answer->width, answer->height, qsizetype(answer->width) * 4, format, unmapPixels,
                       new std::pair<void *, std::size_t>(bytes, mapped));
    out.fault = out.image.isNull() ? core::PictureFault::Damaged : core::PictureFault::None;
    return out;
}

} // namespace imaging
