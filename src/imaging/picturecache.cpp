/*
 * Keeps decoded pictures in a vector searched linearly, each stamped from m_clock when found or
 * inserted, so the smallest stamp is the least recently used. trim and makeRoom choose victims
 * through oldest and count only pictures whose data no other QImage shares.
 */
#include "imaging/picturecache.h"

#include "imaging/tunables.h"

#include <algorithm>

namespace imaging {

namespace {

// A picture is the cache's own when this QImage alone holds its pixels; a copy a slot keeps makes
// it shared and costs the budget nothing.
bool ownedByCache(const QImage &image)
{
    return image.isDetached();
}

} // namespace

PictureCache::PictureCache(long long budgetBytes)
    : m_budget(budgetBytes)
{
}

QImage PictureCache::find(const PictureKey &key)
{
    for (Entry &e : m_entries) {
        if (e.key == key) {
            e.used = ++m_clock;
            return e.image;
        }
    }
    return QImage();
}

std::optional<std::pair<PictureKey, QImage>> PictureCache::newest(const std::string &file, PixelSize size) const
{
    const Entry *found = nullptr;
    for (const Entry &e : m_entries) {
        if (e.key.file == file && e.key.size == size && (!found || e.used > found->used))
            found = &e;
    }
    if (!found)
        return std::nullopt;
    return std::pair(found->key, found->image);
}

bool PictureCache::contains(const PictureKey &key) const
{
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const Entry &e) { return e.key == key; });
}

void PictureCache::insert(const PictureKey &key, const QImage &image, const Pinned &pinned)
{
    if (image.isNull() || key.stamp.bytes < 0)
        return;
    // A key already present gets the new picture and a fresh use instead of a second entry.
    auto it = std::find_if(m_entries.begin(), m_entries.end(),
                           [&](const Entry &e) { return e.key == key; });
    if (it != m_entries.end()) {
        it->image = image;
        it->used = ++m_clock;
    } else {
        m_entries.push_back({key, image, ++m_clock});
    }
    trim(pinned);
}

long long PictureCache::ownBytes() const
{
    long long sum = 0;
    for (const Entry &e : m_entries) {
        if (ownedByCache(e.image))
            sum += e.image.sizeInBytes();
    }
    return sum;
}

std::vector<PictureCache::Entry>::iterator PictureCache::oldest(bool allowPinned, bool ownedOnly,
                                                                const Pinned &pinned)
{
    auto found = m_entries.end();
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (ownedOnly && !ownedByCache(it->image))
            continue;
        // An empty Pinned function pins nothing.
        if (!allowPinned && pinned && pinned(it->key))
            continue;
        if (found == m_entries.end() || it->used < found->used)
            found = it;
    }
    return found;
}

void PictureCache::trim(const Pinned &pinned)
{
    // The count cap ignores pins and sharing; the vector is nonempty here, so oldest finds an
    // entry.
    while (m_entries.size() > MaxCachedPictures)
        m_entries.erase(oldest(true, false, pinned));
    while (ownBytes() > m_budget) {
        auto victim = oldest(false, true, pinned);
        // Pinned pictures go only when no unpinned one the cache owns is left; with none owned,
        // ownBytes is zero and the break ends the loop.
        if (victim == m_entries.end())
            victim = oldest(true, true, pinned);
        if (victim == m_entries.end())
            break;
        m_entries.erase(victim);
    }
}

bool PictureCache::makeRoom(long long bytes, const Pinned &pinned)
{
    // Never drops pinned pictures: with budget 100 and 70 owned, room for 40 drops the least used
    // unpinned owned picture, or fails.
    while (ownBytes() + bytes > m_budget) {
        auto victim = oldest(false, true, pinned);
        if (victim == m_entries.end())
            return false;
        m_entries.erase(victim);
    }
    return true;
}

} // namespace imaging
