#pragma once

#include <QImage>
#include <QString>

#include <string>
#include <vector>

// Pictures of the formats beyond the first four, made on the spot by the distribution's
// own encoders (cwebp, avifenc, heif-enc, cjxl, ImageMagick's convert) from a PNG that
// Qt writes: never downloaded, and made the way a user's files are.
namespace fixtures {

// Runs a program with its arguments, its output silenced; true when it ends with status 0.
bool runTool(const std::vector<std::string> &argv);

// The command that makes a picture: the program and its arguments, in which "IN" stands
// for the source PNG and "OUT" for the file made.
using EncoderCommand = std::vector<std::string>;

// Writes source as a PNG beside out, then runs the command on it.
bool encodePicture(const QImage &source, const QString &out, const EncoderCommand &command);

} // namespace fixtures
