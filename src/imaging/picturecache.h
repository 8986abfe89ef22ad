#pragma once

#include <QImage>
#include <QSize>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace imaging {

// A decoded picture is known by its file, the size it was decoded at and the
// file's stamp when it was read, so that a changed file is never answered from
// an old decode. The stamp holds the file's identity (device, inode) and its
// change time besides its length and modification time: a file replaced by
// another of the same length and modification time (a copy that keeps times)
// is another file, and the change time moves on any write, whatever the
// modification time is set to afterwards.
struct PictureKey {
    std::string file;
    QSize size;
    long long bytes = -1;
    long long modifiedNs = 0;
    long long changedNs = 0;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    bool operator==(const PictureKey &o) const = default;
    bool operator<(const PictureKey &o) const
    {
        return std::tuple(file, size.width(), size.height(), bytes, modifiedNs, changedNs, device, inode)
             < std::tuple(o.file, o.size.width(), o.size.height(), o.bytes, o.modifiedNs, o.changedNs,
                          o.device, o.inode);
    }
    // Whether both keys saw the file in the same state, whatever the sizes.
    bool sameStamp(const PictureKey &o) const
    {
        return std::tuple(bytes, modifiedNs, changedNs, device, inode)
            == std::tuple(o.bytes, o.modifiedNs, o.changedNs, o.device, o.inode);
    }
};

// The key of a file as it is now; bytes stays -1 when the file cannot be looked at.
PictureKey pictureKey(const std::string &file, QSize size);

// Recently decoded pictures. Only what the cache alone holds counts against
// its budget: a picture a slot still shows costs nothing more. GUI thread only.
class PictureCache {
public:
    using Pinned = std::function<bool(const PictureKey &)>;

    explicit PictureCache(long long budgetBytes);

    QImage find(const PictureKey &key);   // null when absent; counts as a use
    bool contains(const PictureKey &key) const;
    // The newest picture of the file at the size, whatever the file was then; no use.
    std::optional<std::pair<PictureKey, QImage>> newest(const std::string &file, QSize size) const;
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
