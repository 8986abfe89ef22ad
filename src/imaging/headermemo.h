#pragma once

#include "imaging/picturekey.h"
#include "imaging/picturedecode.h"

#include <map>
#include <string>
#include <utility>

namespace imaging {

// Recent picture headers by file, so that read-ahead hints for pictures the
// slots already asked for do not open the files again. A header is known by
// the file's stamp when it was read: a changed file is read anew.
class HeaderMemo {
public:
    // The header of the file as stamped: remembered, or read now.
    PictureSource sourceOf(const std::string &file, const PictureKey &stamp);
    void remember(const PictureKey &stamp, const PictureSource &source);

private:
    std::map<std::string, std::pair<PictureKey, PictureSource>> m_headers;
};

} // namespace imaging
