#include "imaging/orientation.h"

namespace imaging {

namespace {

using core::PictureSource;

constexpr unsigned HalfTurn = PictureSource::Mirror | PictureSource::Flip;

// A half turn commutes with every step; a quarter turn clockwise after a quarter turn
// makes a half turn.
unsigned turnedClockwise(unsigned orientation)
{
    if (orientation & PictureSource::QuarterTurn)
        return (orientation ^ HalfTurn) & ~unsigned(PictureSource::QuarterTurn);
    return orientation | PictureSource::QuarterTurn;
}

} // namespace

std::optional<unsigned> exifOrientation(unsigned value)
{
    // Values 1 to 8 in order: as stored, mirrored, half turn, flipped, mirrored and turned
    // anticlockwise (transposed), turned clockwise, mirrored and turned clockwise
    // (transversed), turned anticlockwise.
    constexpr unsigned ByValue[] = {
        0,
        PictureSource::Mirror,
        HalfTurn,
        PictureSource::Flip,
        PictureSource::Flip | PictureSource::QuarterTurn,
        PictureSource::QuarterTurn,
        PictureSource::Mirror | PictureSource::QuarterTurn,
        HalfTurn | PictureSource::QuarterTurn,
    };
    if (value < 1 || value > 8)
        return std::nullopt;
    return ByValue[value - 1];
}

unsigned turnedAnticlockwise(unsigned orientation, unsigned quarters)
{
    // Anticlockwise by one quarter is clockwise by three.
    for (unsigned i = 0; i < (4 - quarters % 4) % 4; ++i)
        orientation = turnedClockwise(orientation);
    return orientation;
}

unsigned mirrored(unsigned orientation)
{
    // A mirror after a quarter turn is a flip before it.
    return orientation ^ ((orientation & PictureSource::QuarterTurn) ? PictureSource::Flip : PictureSource::Mirror);
}

unsigned flipped(unsigned orientation)
{
    return orientation ^ ((orientation & PictureSource::QuarterTurn) ? PictureSource::Mirror : PictureSource::Flip);
}

} // namespace imaging
