#pragma once

#include "imaging/picturekey.h"
#include "imaging/picturedecode.h"

#include <map>
#include <string>
#include <utility>

namespace imaging {

// Recent picture headers by file, so that a file named in a read-ahead hint,
// then loaded by a decoding box and asked for by a slot, is opened for its
// header once. A header is known by the file's stamp when it was read: a
// changed file is read anew.
class HeaderMemo {
public:
    // The header of the file as stamped: remembered, or read now.
    PictureSource sourceOf(const std::string &file, const PictureKey &stamp);
    void remember(const PictureKey &stamp, const PictureSource &source);

private:
    std::map<std::string, std::pair<PictureKey, PictureSource>> m_headers;
};

} // namespace imaging
