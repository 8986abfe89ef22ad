/*
 * Spawns a helper program joined by a SOCK_SEQPACKET socket pair whose child end is duplicated
 * onto descriptor 3, then exchanges whole messages over the other end. send attaches descriptors
 * as SCM_RIGHTS, and receiveWithin polls for one message. end kills with SIGKILL and reaps. The
 * destructor and move assignment call end, and a moved-from helper holds pid -1, so it is not
 * running.
 */
#include "system/helperprocess.h"

#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <poll.h>

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

extern char **environ;

namespace os {

namespace {

constexpr int ChildSocket = 3;

} // namespace

HelperProcess::~HelperProcess()
{
    end();
}

HelperProcess::HelperProcess(HelperProcess &&other) noexcept
    : m_pid(std::exchange(other.m_pid, -1)), m_socket(std::move(other.m_socket))
{
}

HelperProcess &HelperProcess::operator=(HelperProcess &&other) noexcept
{
    if (this != &other) {
        end();
        m_pid = std::exchange(other.m_pid, -1);
        m_socket = std::move(other.m_socket);
    }
    return *this;
}

HelperProcess HelperProcess::start(const std::string &program)
{
    HelperProcess helper;
    int pair[2];
    // Both ends are close-on-exec, so only the dup2 copy on descriptor 3 reaches the child.
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0)
        return helper;
    Descriptor ours(pair[0]), theirs(pair[1]);
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    // Its end of the socket on descriptor 3, open across the exec (a copy drops close-on-exec).
    posix_spawn_file_actions_adddup2(&actions, theirs.get(), ChildSocket);
    // Signals as a fresh process has them, whatever this thread holds back at the moment.
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    char *const argv[] = {const_cast<char *>(program.c_str()), nullptr};
    pid_t pid = -1;
    // posix_spawn returns an error number instead of setting errno. On failure helper keeps pid
    // -1, so running() is false.
    const int failed = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (failed == 0) {
        helper.m_pid = pid;
        helper.m_socket = std::move(ours);
    }
    return helper;
}

bool HelperProcess::send(std::span<const std::uint8_t> message, std::span<const int> descriptors)
{
    if (!running())
        return false;
    iovec part{const_cast<std::uint8_t *>(message.data()), message.size()};
    // Room for the header, padding and descriptor bytes: two descriptors are 8 data bytes, and
    // cmsg_len is CMSG_LEN(8).
    std::vector<char> control(CMSG_SPACE(descriptors.size_bytes()));
    msghdr header{};
    header.msg_iov = &part;
    header.msg_iovlen = 1;
    header.msg_control = control.data();
    header.msg_controllen = control.size();
    cmsghdr *rights = CMSG_FIRSTHDR(&header);
    rights->cmsg_level = SOL_SOCKET;
    rights->cmsg_type = SCM_RIGHTS;
    rights->cmsg_len = CMSG_LEN(descriptors.size_bytes());
    std::memcpy(CMSG_DATA(rights), descriptors.data(), descriptors.size_bytes());
    long sent;
    // A helper that died meanwhile must not end this process by a broken pipe.
    do
        sent = sendmsg(m_socket.get(), &header, MSG_NOSIGNAL);
    while (sent < 0 && errno == EINTR);
    // A SEQPACKET message goes whole or not at all, so success means exactly the message's size.
    return sent == long(message.size());
}

long HelperProcess::receiveWithin(std::span<std::uint8_t> out, int milliseconds)
{
    pollfd waiting{m_socket.get(), POLLIN, 0};
    const int ready = poll(&waiting, 1, milliseconds);
    // A timeout or an interrupted wait gives 0, which receive takes as a reason to look again.
    if (ready == 0 || (ready < 0 && errno == EINTR))
        return 0;
    if (ready < 0)
        return -1;
    long got;
    do
        got = recv(m_socket.get(), out.data(), out.size(), MSG_TRUNC);
    while (got < 0 && errno == EINTR);
    // An ended helper reads as an empty message; one too long for out as its full size.
    return got > 0 && std::size_t(got) <= out.size() ? got : -1;
}

void HelperProcess::end()
{
    if (!running())
        return;
    kill(m_pid, SIGKILL);
    // Reaping after SIGKILL leaves no zombie. waitpid is tried again only while a signal
    // interrupts it.
    while (waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    // Not running from here on, so a second end, such as the destructor's, does nothing.
    m_pid = -1;
    m_socket = Descriptor();
}

} // namespace os
