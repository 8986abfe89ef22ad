#include "imaging/headermemo.h"

namespace imaging {

namespace {

// Well above what the views' read-ahead lists and slots name at one time.
constexpr std::size_t MaxHeaders = 32;

} // namespace

PictureSource HeaderMemo::sourceOf(const std::string &file, const PictureKey &stamp)
{
    auto it = m_headers.find(file);
    if (it != m_headers.end() && it->second.first.sameStamp(stamp))
        return it->second.second;
    PictureSource source = readPictureSource(file);
    remember(stamp, source);
    return source;
}

void HeaderMemo::remember(const PictureKey &stamp, const PictureSource &source)
{
    if (m_headers.size() >= MaxHeaders && !m_headers.count(stamp.file))
        m_headers.erase(m_headers.begin());
    m_headers[stamp.file] = {stamp, source};
}

} // namespace imaging
