#include "imaging/earlypicture.h"

#include "imaging/keptpicture.h"
#include "imaging/resample.h"
#include "imaging/tunables.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace imaging {

namespace {

// Rows go in this many bands, claimed one at a time: a helper that starts late
// still takes a fair share.
constexpr int BandCount = 8;

// One resampling split by rows between the worker that asked and a helper.
// Each band is resampled and brought to the display's colours by whoever
// claims it; the picture's pixels are shared, each band writing only its rows.
struct Bands {
    QImage source;       // at the decoder's scale, as stored
    QImage out;          // at the size asked for, as stored
    uchar *pixels = nullptr;
    Resampler plan;
    IccProfile profile;
    std::shared_ptr<const ColourTransforms> colours;

    std::atomic<int> next{0};
    std::mutex mutex;
    std::condition_variable bandDone;
    int done = 0;

    Bands(QImage from, QSize size)
        : source(std::move(from)), out(picturePrepared(size, source.format())), plan(source.size(), size)
    {
        if (!out.isNull())
            pixels = out.bits();
    }

    void fill(int band)
    {
        const int rows = out.height();
        const int begin = rows * band / BandCount;
        const int end = rows * (band + 1) / BandCount;
        // A picture object of its own over the shared pixels for each band, so
        // that no two threads touch one object.
        QImage whole(pixels, out.width(), rows, out.bytesPerLine(), out.format());
        plan.run(source, whole, begin, end);
        QImage rowsOfBand(pixels + std::size_t(begin) * std::size_t(out.bytesPerLine()), out.width(),
                          end - begin, out.bytesPerLine(), out.format());
        colours->convert(rowsOfBand, profile);
    }

    // Claims and fills bands until none is left.
    void work()
    {
        for (int band = next++; band < BandCount; band = next++) {
            fill(band);
            std::lock_guard<std::mutex> lock(mutex);
            ++done;
            bandDone.notify_all();
        }
    }
};

} // namespace

EarlyPicture::EarlyPicture(std::string file, QSize screen, std::string keptFile, std::uint64_t colours,
                           core::FormatChoice formats)
    : m_formats(formats), m_file(std::move(file)), m_screen(screen), m_keptFile(std::move(keptFile)), m_colours(colours)
{
}

void EarlyPicture::decode()
{
    PictureSource source;
    DecoderScaledJpeg decoded;
    std::optional<KeptPicture> kept;
    if (!m_cancelled && !m_keptFile.empty())
        kept = readKeptPicture(m_keptFile, m_file, m_colours);
    if (!m_cancelled && !kept)
        source = readPictureSource(m_file, m_formats);
    if (!source.isNull() && source.format == PictureFormat::Jpeg && !m_cancelled) {
        // Fitted inside the screen or covering it, the picture is never larger than covering it.
        const QSize cover = pictureSize(source).scaled(m_screen, Qt::KeepAspectRatioByExpanding);
        // Not split: a start's buffers are fresh, and faulting in what a split keeps
        // costs more than it saves (bench/README.md).
        decoded = decodeJpegAtDecoderScale(m_file, turnedSize(cover, source.orientation), &m_cancelled);
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_source = std::move(source);
    m_decoded = std::move(decoded);
    m_kept = std::move(kept);
    m_ended = true;
    m_decodedOrCancelled.notify_all();
}

std::optional<QImage> EarlyPicture::keptServing(const PictureSource &source, QSize size) const
{
    if (m_kept->key.file != source.file || m_kept->image.size() != size)
        return std::nullopt;
    return m_kept->image;
}

std::optional<QImage> EarlyPicture::keptAnswer(const PictureSource &source, QSize size)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_ended || !m_kept)
        return std::nullopt;
    return keptServing(source, size);
}

std::optional<QImage> EarlyPicture::finish(const PictureSource &source, QSize size,
                                           std::shared_ptr<const ColourTransforms> colours,
                                           const std::atomic<bool> &cancel, const Share &share)
{
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_ended && !cancel)
            m_decodedOrCancelled.wait_for(lock, CancelLook);
    }
    if (cancel)
        return QImage();
    // decode() has ended: what it left is read only from here on.
    if (m_kept)
        return keptServing(source, size);
    const QSize stored = turnedSize(size, source.orientation);
    const QSize file = turnedSize(pictureSize(source), source.orientation);
    const QImage &decoded = m_decoded.image;
    // What was decoded serves when it covers the size, or when it is all the
    // decoder gives for it (an enlargement starts from the full size either way).
    const bool serves = (decoded.width() >= stored.width() && decoded.height() >= stored.height())
                        || decoded.size() == jpegDecoderSize(file, stored);
    if (source != m_source || decoded.isNull() || !serves)
        return std::nullopt;

    auto bands = std::make_shared<Bands>(decoded, stored);
    if (!bands->pixels)
        return QImage();
    bands->profile = m_decoded.profile;
    bands->colours = std::move(colours);
    share([bands] { bands->work(); });
    bands->work();
    {
        std::unique_lock<std::mutex> lock(bands->mutex);
        while (bands->done < BandCount && !cancel)
            bands->bandDone.wait_for(lock, CancelLook);
        if (bands->done < BandCount)
            return QImage();
    }
    return uprightPicture(bands->out, source.orientation);
}

} // namespace imaging
