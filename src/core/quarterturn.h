#pragma once

// Turning a picture on screen by quarter turns, on top of its stored orientation.

namespace core {

// Quarter turns clockwise brought into 0 .. 3 (negative ones turn counter-clockwise).
int wholeTurns(int quarterTurns);

// The orientation (PictureSource::Orientation bits) of a picture turned that many
// quarter turns clockwise after its own orientation.
unsigned turnedOrientation(unsigned orientation, int quarterTurns);

// A width and height after that many quarter turns: swapped by an odd number.
struct TurnedSize {
    int width = 0;
    int height = 0;
};
TurnedSize turnedSize(int width, int height, int quarterTurns);

} // namespace core
