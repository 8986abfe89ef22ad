#pragma once

#include "imaging/picturedecode.h"
#include "imaging/readaheadcontext.h"

#include <QImage>
#include <QSize>

#include <functional>
#include <string>
#include <vector>

namespace imaging {

using PictureDelivery = std::function<void(const DecodedPicture &)>;

// One request with what the asker can tell about it while it waits. The
// questions are asked on the GUI thread only, while the provider plans its work:
// they ask nothing of the provider. An empty one counts as yes / no.
struct PictureRequest {
    PictureSource source;
    QSize size;
    PictureDelivery deliver;
    std::function<bool()> wanted;     // false once the answer could no longer be shown
    std::function<bool()> onScreen;   // the asker is visible: answer it before anything else
    ReadAheadContext context;         // the view asking
};

// Where a picture box gets "the picture of source S at size Z". The answer
// may come at once or later; either way it arrives on the GUI thread.
class PictureProvider {
public:
    virtual ~PictureProvider() = default;
    // The file's header, for a decoding box: read now, or remembered from a read of the
    // file as it is now, so that a file is opened for its header once.
    virtual PictureSource source(const std::string &file) { return readPictureSource(file); }
    virtual void request(PictureRequest r) = 0;
    // Files the context will likely ask for next, nearest first; a provider may
    // decode them ahead at the sizes that context asked for pictures of their size.
    virtual void readAhead(ReadAheadContext context, const std::vector<std::string> &files)
    {
        (void)context;
        (void)files;
    }
    // A box on screen painted the picture it was answered.
    virtual void painted() {}
    // The program ends showing the file's picture at this size: a provider may keep
    // it for the next start.
    virtual void keepForNextStart(const std::string &file, QSize size)
    {
        (void)file;
        (void)size;
    }
};

// Decodes on the calling thread before request() returns; reads nothing ahead.
class DirectPictureProvider : public PictureProvider {
public:
    void request(PictureRequest r) override;
};

// The provider a picture box uses until it is given another one.
PictureProvider &directPictureProvider();

} // namespace imaging
