#include "imaging/headermemo.h"

#include "imaging/tunables.h"

#include <algorithm>

namespace imaging {

PictureSource HeaderMemo::sourceOf(const std::string &file, const core::FileStamp &stamp)
{
    auto it = m_headers.find(file);
    if (it != m_headers.end() && it->second.source.stamp == stamp) {
        it->second.used = ++m_uses;
        return it->second.source;
    }
    PictureSource source = readPictureSource(file);
    remember(source);
    return source;
}

void HeaderMemo::remember(const PictureSource &source)
{
    // A header that was not read through an open file has no stamp to know it by.
    if (source.stamp.bytes < 0)
        return;
    if (m_headers.size() >= MaxHeaders && !m_headers.count(source.file)) {
        const auto oldest = std::min_element(m_headers.begin(), m_headers.end(), [](const auto &a, const auto &b) {
            return a.second.used < b.second.used;
        });
        m_headers.erase(oldest);
    }
    m_headers[source.file] = {source, ++m_uses};
}

} // namespace imaging
