#pragma once

#include <optional>
#include <string>
#include <string_view>

// The picture formats the viewer shows, listed once: the name test of the folder
// scan and of drops, the decoders and the pipeline's memory estimate all use this.

namespace core {

// The four formats the viewer has always shown, read in its own process, then the
// formats chosen with FormatChoice::All, each decoded in a helper process.
enum class PictureFormat { Bmp, Jpeg, Gif, Ico, Png, WebP, Avif, Heif, Jxl, Tiff };

// Whether the format is decoded in the helper process: any but the first four.
inline bool decodedInHelper(PictureFormat format)
{
    return format != PictureFormat::Bmp && format != PictureFormat::Jpeg && format != PictureFormat::Gif
           && format != PictureFormat::Ico;
}

// Which pictures the viewer lists and opens: by default the four formats above, named
// by their three-letter endings; with All every format it decodes, named by any of
// their usual extensions, each file then taken for what its first bytes say it is.
enum class FormatChoice { Classic, All };

// Whether the name is a picture's under the choice: Classic by formatOfName; All when
// the text after its last dot, A to Z lower-cased, is one of the extensions of the
// formats decoded: jpg, jpeg, jpe, jfif, bmp, dib, gif, ico, png, apng, webp, avif,
// heic, heif, hif, jxl, tif, tiff.
bool isPictureName(const std::string &name, FormatChoice choice);

// By the name's last three characters, A to Z lower-cased (full-width letters
// never match): "jpg", "bmp", "ico" or "gif". None for any other name.
std::optional<PictureFormat> formatOfName(const std::string &name);

// By the type name a decoding library reports for a file's contents ("jpeg",
// "jpg", "bmp", "dib", "gif", "ico", in any case). None for any other type.
std::optional<PictureFormat> formatOfType(std::string_view type);

// The type name decoding libraries know the format by: "bmp", "jpeg", "gif", "ico".
std::string_view typeName(PictureFormat format);

} // namespace core
