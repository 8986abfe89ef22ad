#pragma once

#include <cstdint>
#include <span>

namespace imaging {

// How many entries an icon file's directory can hold: it lists them after a header,
// an entry each, up to where the first entry's image begins (or the file ends). The
// header's count can claim more, which are not entries but its claim.
int icoEntriesHeld(std::span<const std::uint8_t> file);

// Whether an icon file of this many bytes can hold this many pixels: its entries are
// small bitmaps, or PNGs (deflate at most 1032 to 1, a bit a pixel). A header that
// claims more is damaged or forged.
bool icoClaimFits(long long pixels, long long fileBytes);

} // namespace imaging
