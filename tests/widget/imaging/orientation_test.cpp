// Orientations built from the steps formats state them in agree with the EXIF values
// that name the same results, so that a HEIF's rotation and mirror turn a picture as
// the same EXIF orientation of a JPEG does.
#include "imaging/orientation.h"

#include <gtest/gtest.h>

namespace {

using imaging::exifOrientation;
using imaging::flipped;
using imaging::mirrored;
using imaging::turnedAnticlockwise;

TEST(Orientation, StepsAgreeWithTheExifValuesOfTheSameResult)
{
    EXPECT_EQ(exifOrientation(1), 0u);
    EXPECT_EQ(mirrored(0), exifOrientation(2));
    EXPECT_EQ(turnedAnticlockwise(0, 2), exifOrientation(3));
    EXPECT_EQ(flipped(0), exifOrientation(4));
    // Turned anticlockwise, then top and bottom exchanged: the transpose.
    EXPECT_EQ(flipped(turnedAnticlockwise(0, 1)), exifOrientation(5));
    EXPECT_EQ(turnedAnticlockwise(0, 3), exifOrientation(6));
    // Turned anticlockwise, then left and right exchanged: the transverse.
    EXPECT_EQ(mirrored(turnedAnticlockwise(0, 1)), exifOrientation(7));
    EXPECT_EQ(turnedAnticlockwise(0, 1), exifOrientation(8));
    // Four quarter turns, or a step done twice, come back to the start.
    for (unsigned value = 1; value <= 8; ++value) {
        const unsigned o = *exifOrientation(value);
        EXPECT_EQ(turnedAnticlockwise(o, 4), o) << value;
        EXPECT_EQ(mirrored(mirrored(o)), o) << value;
        EXPECT_EQ(flipped(flipped(o)), o) << value;
    }
    EXPECT_FALSE(exifOrientation(0));
    EXPECT_FALSE(exifOrientation(9));
}

} // namespace
