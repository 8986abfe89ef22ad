#pragma once

#include "imaging/colour.h"
#include "imaging/jpegscaledecode.h"
#include "imaging/picturedecode.h"

#include <QImage>
#include <QSize>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace imaging {

// The picture a start shows first, decoded while the windows are still being
// built, before the size it will be shown at is known. A JPEG is decoded as
// far as the decoder's own scaling, at the scale that covers the screen
// whichever way the picture is fitted; when its slot then asks, only the
// resampling, the colours and the orientation are left, and two workers share
// the resampling by rows. Other pictures are left to the usual decode.
class EarlyPicture {
public:
    // Gives work to another worker, to be run there once.
    using Share = std::function<void(std::function<void()>)>;

    EarlyPicture(std::string file, QSize screen);

    const std::string &file() const { return m_file; }

    // On a worker: reads the header and decodes, unless cancelled first.
    void decode();
    // From any thread: decode() stops, or does nothing when it has not begun.
    void cancel() { m_cancelled = true; }

    // On a worker, for a slot asking for the source at the size: waits for
    // decode() to end, then makes the picture from what it decoded. Null when
    // cancel was set meanwhile; nothing when what was decoded cannot make this
    // picture (the file changed, a size beyond the decoded one, not a JPEG):
    // decode it the usual way then.
    std::optional<QImage> finish(const PictureSource &source, QSize size,
                                 std::shared_ptr<const ColourTransforms> colours,
                                 const std::atomic<bool> &cancel, const Share &share);

private:
    const std::string m_file;
    const QSize m_screen;
    std::atomic<bool> m_cancelled{false};

    std::mutex m_mutex;
    std::condition_variable m_decodedOrCancelled;
    bool m_ended = false;        // decode() has returned
    PictureSource m_source;      // as decode() read it
    DecoderScaledJpeg m_decoded;
};

} // namespace imaging
