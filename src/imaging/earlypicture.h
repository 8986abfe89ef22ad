#pragma once

#include "imaging/colour.h"
#include "imaging/jpegscaledecode.h"
#include "imaging/keptpicture.h"
#include "imaging/picturedecode.h"

#include <QImage>
#include <QSize>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace imaging {

// The picture a start shows first, decoded while the windows are still being
// built, before the size it will be shown at is known. When the last run
// ended on it and kept it (keptpicture.h), the kept picture is read instead,
// and serves the slot that asks for it at the size it was kept at. A JPEG is
// decoded as far as the decoder's own scaling, at the scale that covers the
// screen whichever way the picture is fitted; when its slot then asks, only
// the resampling, the colours and the orientation are left, and two workers
// share the resampling by rows. Other pictures are left to the usual decode.
class EarlyPicture {
public:
    // Gives work to another worker, to be run there once.
    using Share = std::function<void(std::function<void()>)>;

    // keptFile: where a picture kept by the last run is looked for, "" nowhere;
    // colours: the display's tag (ColourTransforms::displayTag); formats: which formats
    // its header may be of (readPictureSource).
    EarlyPicture(std::string file, QSize screen, std::string keptFile = {}, std::uint64_t colours = 0,
                 core::FormatChoice formats = core::FormatChoice::Classic);

    const std::string &file() const { return m_file; }

    // On a worker: reads the kept picture, else the header, and decodes, unless cancelled first.
    void decode();
    // From any thread: decode() stops, or does nothing when it has not begun.
    void cancel() { m_cancelled = true; }

    // On a worker, for a slot asking for the source at the size: waits for
    // decode() to end, then makes the picture from what it decoded. Null when
    // cancel was set meanwhile; nothing when what was decoded cannot make this
    // picture (the file changed, a size beyond the decoded one, not a JPEG):
    // decode it the usual way then. Its pictures are opaque already, as slots keep
    // them: 24-bit as the JPEG decoder gives them, or as they were kept.
    std::optional<QImage> finish(const PictureSource &source, QSize size,
                                 std::shared_ptr<const ColourTransforms> colours,
                                 const std::atomic<bool> &cancel, const Share &share);
    // Without waiting: the kept picture when decode() has ended with one that
    // serves the source at the size; nothing otherwise.
    std::optional<QImage> keptAnswer(const PictureSource &source, QSize size);

private:
    const core::FormatChoice m_formats;
    const std::string m_file;
    const QSize m_screen;
    const std::string m_keptFile;
    const std::uint64_t m_colours;
    std::atomic<bool> m_cancelled{false};

    std::mutex m_mutex;
    std::condition_variable m_decodedOrCancelled;
    bool m_ended = false;        // decode() has returned
    PictureSource m_source;      // as decode() read it
    DecoderScaledJpeg m_decoded;
    std::optional<KeptPicture> m_kept;

    std::optional<QImage> keptServing(const PictureSource &source, QSize size) const;
};

} // namespace imaging
