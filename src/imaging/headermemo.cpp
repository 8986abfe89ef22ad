#include "imaging/headermemo.h"

#include "imaging/tunables.h"

namespace imaging {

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
