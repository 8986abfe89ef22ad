// WebP, lossy and lossless, and the first frame of an animated one, through libwebp.
#include "decodehelper/picture.h"

#include <webp/decode.h>
#include <webp/demux.h>

#include <cstring>

namespace decodehelper {

namespace {

void takeProfile(const WebPData &data, Picture &out)
{
    WebPDemuxer *demux = WebPDemux(&data);
    if (!demux)
        return;
    WebPChunkIterator chunk;
    // Index 1 asks for the first ICCP chunk; a file without one leaves icc empty.
    if (WebPDemuxGetChunk(demux, "ICCP", 1, &chunk)) {
        out.icc.assign(chunk.chunk.bytes, chunk.chunk.bytes + chunk.chunk.size);
        WebPDemuxReleaseChunkIterator(&chunk);
    }
    WebPDemuxDelete(demux);
}

// The first frame drawn on the animation's canvas.
bool firstFrame(const WebPData &data, Picture &out)
{
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options))
        return false;
    options.color_mode = MODE_RGBA;
    options.use_threads = 0;
    WebPAnimDecoder *decoder = WebPAnimDecoderNew(&data, &options);
    if (!decoder)
        return false;
    WebPAnimInfo info;
    std::uint8_t *frame = nullptr;
    int timestamp = 0;
    // The chain stops at the first failure; the canvas size, not the frame's own, sizes the
    // picture, because GetNext yields the first frame composed onto the whole canvas.
    const bool decoded = WebPAnimDecoderGetInfo(decoder, &info) && WebPAnimDecoderGetNext(decoder, &frame, &timestamp)
                         && out.allocate(int(info.canvas_width), int(info.canvas_height), false);
    // frame belongs to the decoder, so it is copied before WebPAnimDecoderDelete frees it;
    // MODE_RGBA rows of 4 bytes a pixel match rowBytes for 8-bit samples.
    if (decoded)
        std::memcpy(out.pixels, frame, out.rowBytes() * std::size_t(out.height));
    WebPAnimDecoderDelete(decoder);
    return decoded;
}

} // namespace

bool decodeWebp(Bytes file, Picture &out)
{
    WebPBitstreamFeatures features;
    // The header yields the size and the animation flag; any status other than OK counts as broken
    // data.
    if (WebPGetFeatures(file.data(), file.size(), &features) != VP8_STATUS_OK)
        return false;
    const WebPData data{file.data(), file.size()};
    // The profile is taken before the branch, so that both animated and still files carry it.
    takeProfile(data, out);
    if (features.has_animation)
        return firstFrame(data, out);
    if (!out.allocate(features.width, features.height, false))
        return false;
    // The buffer size and stride passed are those that allocate set up, 4 bytes a pixel without
    // padding; a null return means the decode failed.
    return WebPDecodeRGBAInto(file.data(), file.size(), out.pixels, out.rowBytes() * std::size_t(out.height),
                              int(out.rowBytes()))
           != nullptr;
}

} // namespace decodehelper
