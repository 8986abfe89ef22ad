// The decoding helper: started ahead by the viewer, it waits for one request on its
// socket, locks itself down, decodes the one picture into the memory file it was given,
// answers, and ends. A crash, a hang or a breach of its filter harms only itself.
#include "core/pictureformat.h"
#include "decodehelper/lockdown.h"
#include "decodehelper/picture.h"
#include "decodehelper/protocol.h"
#include "decodehelper/tonemap.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>
#include <string_view>

namespace {

using namespace decodehelper;
using core::PictureFormat;

struct Received {
    Request request;
    int file = -1;
    int memory = -1;
};

bool receive(Received &in)
{
    iovec part{&in.request, sizeof in.request};
    alignas(cmsghdr) char control[CMSG_SPACE(2 * sizeof(int))] = {};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    if (recvmsg(SocketDescriptor, &message, MSG_CMSG_CLOEXEC) != ssize_t(sizeof in.request)
        || in.request.magic != Magic)
        return false;
    const cmsghdr *header = CMSG_FIRSTHDR(&message);
    if (!header || header->cmsg_type != SCM_RIGHTS || header->cmsg_len != CMSG_LEN(2 * sizeof(int)))
        return false;
    int fds[2];
    std::memcpy(fds, CMSG_DATA(header), sizeof fds);
    in.file = fds[0];
    in.memory = fds[1];
    return true;
}

[[noreturn]] void answer(const Reply &reply)
{
    (void)!write(SocketDescriptor, &reply, sizeof reply);
    // Straight out: nothing of the process's exit runs under the filter.
    _exit(0);
}

[[noreturn]] void damaged()
{
    Reply reply;
    reply.status = std::uint32_t(Status::Damaged);
    answer(reply);
}

#if defined(PITORIKA_DECODE_TEST_HOOKS)
// What a test build's helper does instead of decoding a file that ends in
// "pitorika-test:" and a word: crash, hang, or make a call its filter forbids.
void runTestHook(Bytes file)
{
    constexpr std::string_view Mark = "pitorika-test:";
    constexpr std::size_t Tail = 64;
    const Bytes tail = file.size() > Tail ? file.last(Tail) : file;
    const std::string_view text(reinterpret_cast<const char *>(tail.data()), tail.size());
    const std::size_t at = text.rfind(Mark);
    if (at == std::string_view::npos)
        return;
    const std::string_view hook = text.substr(at + Mark.size());
    if (hook == "crash")
        __builtin_trap();
    if (hook == "hang") {
        volatile unsigned spin = 0;
        for (;;)
            spin = 1 - spin;
    }
    if (hook == "breach")
        syscall(SYS_openat, AT_FDCWD, "/etc/passwd", 0);
}
#endif

bool decode(PictureFormat format, Bytes file, Picture &out)
{
    switch (format) {
    case PictureFormat::Png: return decodePng(file, out);
    case PictureFormat::WebP: return decodeWebp(file, out);
    case PictureFormat::Avif: return decodeAvif(file, out);
    case PictureFormat::Heif: return decodeHeif(file, out);
    case PictureFormat::Jxl: return decodeJxl(file, out);
    case PictureFormat::Tiff: return decodeTiff(file, out);
    default: return false;
    }
}

} // namespace

int main()
{
    // Only the socket: whatever else the viewer left open stays out of reach.
    closefrom(SocketDescriptor + 1);
    Received in;
    if (!receive(in))
        _exit(1);
    if (!lockDown(in.request.addressSpace, in.request.cpuSeconds))
        _exit(1);
    struct stat info {};
    if (fstat(in.file, &info) != 0 || info.st_size <= 0)
        damaged();
    void *mapped = mmap(nullptr, std::size_t(info.st_size), PROT_READ, MAP_PRIVATE, in.file, 0);
    if (mapped == MAP_FAILED)
        damaged();
    const Bytes file(static_cast<const std::uint8_t *>(mapped), std::size_t(info.st_size));
#if defined(PITORIKA_DECODE_TEST_HOOKS)
    runTestHook(file);
#endif

    std::size_t pixelBytes = 0;
    std::uint8_t *pixels = nullptr;
    Picture picture;
    picture.finalRoom = [&in, &pixelBytes, &pixels](std::size_t bytes) -> std::uint8_t * {
        if (pixels || ftruncate(in.memory, off_t(bytes)) != 0)
            return nullptr;
        void *room = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, in.memory, 0);
        if (room == MAP_FAILED)
            return nullptr;
        pixelBytes = bytes;
        pixels = static_cast<std::uint8_t *>(room);
        return pixels;
    };
    // The decode must give the picture its header claimed, which the memory was planned for.
    if (!decode(PictureFormat(in.request.format), file, picture) || std::uint32_t(picture.width) != in.request.width
        || std::uint32_t(picture.height) != in.request.height)
        damaged();
    if (!isEightBitSrgb(picture)) {
        if (picture.wide && !picture.finalRoom(std::size_t(picture.width) * std::size_t(picture.height) * 4))
            damaged();
        toEightBitSrgb(picture, pixels);
    }

    Reply reply;
    reply.status = std::uint32_t(Status::Decoded);
    reply.width = std::uint32_t(picture.width);
    reply.height = std::uint32_t(picture.height);
    reply.premultiplied = picture.premultiplied;
    reply.opaque = 1;
    for (std::size_t i = 3; i < pixelBytes && reply.opaque; i += 4)
        reply.opaque = pixels[i] == 0xFF;
    if (!picture.icc.empty() && picture.icc.size() <= MaxIccBytes) {
        if (ftruncate(in.memory, off_t(pixelBytes + picture.icc.size())) != 0
            || pwrite(in.memory, picture.icc.data(), picture.icc.size(), off_t(pixelBytes))
                   != ssize_t(picture.icc.size()))
            damaged();
        reply.colour = std::uint32_t(Colour::Icc);
        reply.iccBytes = picture.icc.size();
    } else if (picture.icc.empty() && picture.primaries != 1 && picture.primaries != 2) {
        // 1 is sRGB's, 2 says nothing: both show as sRGB.
        reply.colour = std::uint32_t(Colour::Primaries);
        reply.primaries = picture.primaries;
    }
    answer(reply);
}
