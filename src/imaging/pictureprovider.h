#pragma once

#include "imaging/picturedecode.h"

#include <QImage>
#include <QSize>

#include <functional>
#include <string>
#include <vector>

namespace imaging {

using PictureDelivery = std::function<void(const QImage &)>;   // null image: decoding failed

// One request with what the asker can tell about it while it waits. The
// questions are asked on the GUI thread only; an empty one counts as yes / no.
struct PictureRequest {
    PictureSource source;
    QSize size;
    PictureDelivery deliver;
    std::function<bool()> wanted;     // false once the answer could no longer be shown
    std::function<bool()> onScreen;   // the asker is visible: answer it before anything else
    const void *context = nullptr;    // the view asking, so that reading ahead uses its sizes
};

// Where a picture box gets "the picture of source S at size Z". The answer
// may come at once or later; either way it arrives on the GUI thread.
class PictureProvider {
public:
    using Delivery = PictureDelivery;

    virtual ~PictureProvider() = default;
    virtual void request(const PictureSource &source, QSize size, Delivery deliver) = 0;
    // A plain provider answers like request() and ignores the rest.
    virtual void submit(PictureRequest r) { request(r.source, r.size, std::move(r.deliver)); }
    // Files the context will likely ask for next, nearest first; a provider may
    // decode them ahead at the sizes that context asked for pictures of their size.
    virtual void readAhead(const void *context, const std::vector<std::string> &files)
    {
        (void)context;
        (void)files;
    }
};

// Decodes on the calling thread before request() returns.
class DirectPictureProvider : public PictureProvider {
public:
    void request(const PictureSource &source, QSize size, Delivery deliver) override;
};

// The provider a picture box uses until it is given another one.
PictureProvider &directPictureProvider();

} // namespace imaging
