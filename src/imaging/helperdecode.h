#pragma once

#include "core/picturesource.h"
#include "imaging/iccprofile.h"
#include "system/helperprocess.h"

#include <QImage>

#include <atomic>
#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

namespace imaging {

// A picture of a format decoded in the helper process: as stored (the orientation not
// applied), 8 bits a sample, with the profile its colours are measured in; or why
// there is none.
struct HelperPicture {
    QImage image;
    IccProfile profile;   // empty: sRGB
    core::PictureFault fault = core::PictureFault::Damaged;
};

// Decodes pictures of the formats beyond the first four in helper processes, one process
// a picture: a few are started ahead, so that a decode never waits for a process to
// start, and each is used once. A helper that crashes, breaks its filter, or has not
// answered by the timeout is killed, and its picture is damaged. Thread-safe.
class HelperDecoder {
public:
    // program: the helper's executable; timeout: how long a decode may take, wall clock.
    HelperDecoder(std::string program, std::chrono::milliseconds timeout);
    ~HelperDecoder();
    HelperDecoder(const HelperDecoder &) = delete;
    HelperDecoder &operator=(const HelperDecoder &) = delete;

    // The picture of the source, whose header was read already; the file is opened anew
    // here, read-only, for the helper. Stops early when cancel is set.
    HelperPicture decode(const core::PictureSource &source, const std::atomic<bool> *cancel) const;

private:
    os::HelperProcess take() const;

    const std::string m_program;
    const std::chrono::milliseconds m_timeout;
    mutable std::mutex m_mutex;
    mutable std::deque<os::HelperProcess> m_ready;
    mutable bool m_told = false;   // a helper that cannot be started was reported once
};

// Which formats the viewer opens, and where those beyond the first four decode.
struct FormatDecoding {
    core::FormatChoice choice = core::FormatChoice::Classic;
    std::shared_ptr<const HelperDecoder> helpers;   // none: their pictures are damaged
};

} // namespace imaging
