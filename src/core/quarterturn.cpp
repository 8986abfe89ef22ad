#include "core/quarterturn.h"

#include "core/picturesource.h"

namespace core {

int wholeTurns(int quarterTurns)
{
    return ((quarterTurns % 4) + 4) % 4;
}

// A quarter turn after an orientation without one only adds it. After one with it, the
// two make a half turn, which is a mirror and a flip together: those toggle, the
// quarter turn goes.
unsigned turnedOrientation(unsigned orientation, int quarterTurns)
{
    for (int n = wholeTurns(quarterTurns); n > 0; --n) {
        if (orientation & PictureSource::QuarterTurn)
            orientation ^= PictureSource::QuarterTurn | PictureSource::Mirror | PictureSource::Flip;
        else
            orientation |= PictureSource::QuarterTurn;
    }
    return orientation;
}

TurnedSize turnedSize(int width, int height, int quarterTurns)
{
    if (wholeTurns(quarterTurns) % 2 == 1)
        return {height, width};
    return {width, height};
}

} // namespace core
