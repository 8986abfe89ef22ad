#pragma once

#include <QSize>

#include <cstdint>
#include <optional>
#include <span>

namespace imaging {

// Whether the bytes begin as a GIF's do.
bool gifSignature(std::span<const std::uint8_t> head);

// The logical screen the first frame is drawn on; none when the file is too short to say.
std::optional<QSize> gifScreen(std::span<const std::uint8_t> file);

// Whether a GIF of this many bytes can hold this many pixels: its 12-bit codes stand
// for at most 4096 pixels each. A header that claims more is damaged or forged.
bool gifClaimFits(long long pixels, long long fileBytes);

} // namespace imaging
