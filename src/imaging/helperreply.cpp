/*
 * Accepts a helper's reply only when it is one whole Reply whose fields match the request and
 * whose pixels and profile fit in the memory file. Otherwise it gives none.
 */
#include "imaging/helperreply.h"

#include <cstring>

namespace imaging {

using decodehelper::Colour;
using decodehelper::Reply;

std::optional<HelperAnswer> checkedAnswer(std::span<const std::uint8_t> message,
                                          const decodehelper::Request &request, std::uint64_t memoryFileBytes)
{
    Reply reply;
    if (message.size() != sizeof reply)
        return std::nullopt;
    // Copied out because the message bytes need not be aligned for a Reply.
    std::memcpy(&reply, message.data(), sizeof reply);
    if (reply.magic != decodehelper::Magic || reply.status != std::uint32_t(decodehelper::Status::Decoded)
        || reply.width != request.width || reply.height != request.height || reply.width == 0 || reply.height == 0
        || reply.premultiplied > 1 || reply.opaque > 1 || reply.colour > std::uint32_t(Colour::Primaries))
        return std::nullopt;
    HelperAnswer answer;
    answer.width = int(reply.width);
    answer.height = int(reply.height);
    answer.premultiplied = reply.premultiplied;
    answer.opaque = reply.opaque;
    answer.colour = Colour(reply.colour);
    answer.primaries = reply.primaries;
    // Sides below 2^32 each: the product in 64 bits cannot overflow at 4 bytes a pixel.
    answer.pixelBytes = std::uint64_t(reply.width) * reply.height * 4;
    if (answer.colour == Colour::Icc) {
        // A profile said to be there must have at least one byte and no more than MaxIccBytes.
        if (reply.iccBytes == 0 || reply.iccBytes > decodehelper::MaxIccBytes)
            return std::nullopt;
        answer.iccBytes = reply.iccBytes;
    }
    // Written as a subtraction so the sum cannot overflow. For 100 × 50 pixels, 20000 bytes, a
    // memory file of 20000 bytes holds no room for one ICC byte and is refused.
    if (memoryFileBytes < answer.pixelBytes || memoryFileBytes - answer.pixelBytes < answer.iccBytes)
        return std::nullopt;
    return answer;
}

} // namespace imaging
