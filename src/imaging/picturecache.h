#pragma once

#include "imaging/picturekey.h"

#include <QImage>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace imaging {

// Recently decoded pictures. Only what the cache alone holds counts against
// its budget: a picture a slot still shows costs nothing more. GUI thread only.
class PictureCache {
public:
    using Pinned = std::function<bool(const PictureKey &)>;

    explicit PictureCache(long long budgetBytes);

    QImage find(const PictureKey &key);   // null when absent; counts as a use
    bool contains(const PictureKey &key) const;
    // The newest picture of the file at the size, whatever the file was then; no use.
    std::optional<std::pair<PictureKey, QImage>> newest(const std::string &file, PixelSize size) const;
    void insert(const PictureKey &key, const QImage &image, const Pinned &pinned);
    // Drops the least recently used pictures that nothing else holds, those not
    // pinned first, until the cache's own pictures fit the budget.
    void trim(const Pinned &pinned);
    // Drops unpinned pictures that nothing else holds, least recently used
    // first, until `bytes` more would fit; false when they still would not.
    bool makeRoom(long long bytes, const Pinned &pinned);

    long long budget() const { return m_budget; }
    long long ownBytes() const;   // bytes of the pictures only the cache holds
    int count() const { return int(m_entries.size()); }

private:
    struct Entry {
        PictureKey key;
        QImage image;
        std::uint64_t used;
    };

    std::vector<Entry>::iterator oldest(bool allowPinned, bool ownedOnly, const Pinned &pinned);

    long long m_budget;
    std::uint64_t m_clock = 0;
    std::vector<Entry> m_entries;
};

} // namespace imaging
