#include "imaging/headermemo.h"

#include "imaging/tunables.h"

#include <algorithm>

namespace imaging {

PictureSource HeaderMemo::sourceOf(const std::string &file, const PictureKey &stamp)
{
    auto it = m_headers.find(file);
    if (it != m_headers.end() && it->second.stamp.sameStamp(stamp)) {
        it->second.used = ++m_uses;
        return it->second.source;
    }
    PictureSource source = readPictureSource(file);
    remember(stamp, source);
    return source;
}

void HeaderMemo::remember(const PictureKey &stamp, const PictureSource &source)
{
    if (m_headers.size() >= MaxHeaders && !m_headers.count(stamp.file)) {
        const auto oldest = std::min_element(m_headers.begin(), m_headers.end(), [](const auto &a, const auto &b) {
            return a.second.used < b.second.used;
        });
        m_headers.erase(oldest);
    }
    m_headers[stamp.file] = {stamp, source, ++m_uses};
}

} // namespace imaging
