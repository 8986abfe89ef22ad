#pragma once

#include "platform/picturedecode.h"

#include <QImage>
#include <QSize>

#include <functional>

namespace platform {

// Where a picture box gets "the picture of source S at size Z". The answer
// may come at once or later; either way it arrives on the GUI thread.
class PictureProvider {
public:
    using Delivery = std::function<void(const QImage &)>;   // null image: decoding failed

    virtual ~PictureProvider() = default;
    virtual void request(const PictureSource &source, QSize size, Delivery deliver) = 0;
};

// Decodes on the calling thread before request() returns.
class DirectPictureProvider : public PictureProvider {
public:
    void request(const PictureSource &source, QSize size, Delivery deliver) override;
};

// The provider a picture box uses until it is given another one.
PictureProvider &directPictureProvider();

} // namespace platform
