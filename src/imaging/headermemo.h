#pragma once

#include "imaging/picturedecode.h"

#include <cstdint>
#include <map>
#include <string>

namespace imaging {

// Recent picture headers by file, so that a file named in a read-ahead hint,
// then loaded by a decoding box and asked for by a slot, is opened for its
// header once. A header is known by the file's stamp when it was read: a
// changed file is read anew.
class HeaderMemo {
public:
    // The header of the file when it is as stamped: remembered, or read now.
    PictureSource sourceOf(const std::string &file, const core::FileStamp &stamp);
    // A header read elsewhere, known by the stamp it carries.
    void remember(const PictureSource &source);

private:
    struct Entry {
        PictureSource source;
        std::uint64_t used = 0;   // when it was last remembered or answered, in uses
    };
    // When full, the header used longest ago goes: a folder stepped through either way
    // keeps the headers of the pictures around the one shown.
    std::map<std::string, Entry> m_headers;
    std::uint64_t m_uses = 0;
};

} // namespace imaging
