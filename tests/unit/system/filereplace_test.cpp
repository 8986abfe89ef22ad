// Replacing a file on a shared machine: which symbolic links a write follows, the
// mode of the temporary file, and the exit signals held while the file is written.
#include "system/exitsignalhold.h"
#include "system/filereplace.h"
#include "support/syscallfilter.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr uid_t Nobody = 65534;   // the unprivileged user and group of Debian systems

bool isRoot()
{
    return ::geteuid() == 0;
}

using testsupport::fileBytes;
using testsupport::putFile;

// ---- Symbolic links ----

struct LinkCase {
    const char *name;
    mode_t folderMode;      // of the folder holding the link
    bool folderOfAnother;   // the folder belongs to another user
    bool linkOfAnother;     // the link belongs to another user
    bool followed;
};

std::ostream &operator<<(std::ostream &os, const LinkCase &c)
{
    return os << c.name;
}

class LinkFollowing : public testing::TestWithParam<LinkCase> {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    testsupport::TempDir m_dir;
};

// A link to the user's own file, in a folder of the user's or another's: followed only
// when the link is the user's own, else the write is refused and says why.
TEST_P(LinkFollowing, followsOnlyTheUsersOwnLinks)
{
    const LinkCase &c = GetParam();
    if ((c.folderOfAnother || c.linkOfAnother) && !isRoot()) {
        GTEST_SKIP() << "only root can give a link or a folder to another user";
    }
    const std::string victim = m_dir.path() + "/victim";
    putFile(victim, "mine");
    const std::string shared = m_dir.path() + "/shared";
    const std::string link = shared + "/settings.ini";
    ASSERT_TRUE(fs::create_directory(shared));
    ASSERT_EQ(::symlink(victim.c_str(), link.c_str()), 0);
    ASSERT_EQ(::chmod(shared.c_str(), c.folderMode), 0);
    if (c.folderOfAnother) {
        ASSERT_EQ(::chown(shared.c_str(), Nobody, Nobody), 0);
    }
    if (c.linkOfAnother) {
        ASSERT_EQ(::lchown(link.c_str(), Nobody, Nobody), 0);
    }

    const std::error_code error = os::replaceFileContent(link, {"new"});
    if (c.followed) {
        EXPECT_FALSE(error) << error.message();
        EXPECT_EQ(fileBytes(victim), "new");
    } else {
        EXPECT_EQ(error, os::WriteRefused::LinkOfAnotherUser);
        EXPECT_NE(error.message().find("link"), std::string::npos) << error.message();
        EXPECT_EQ(fileBytes(victim), "mine");
    }
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), victim);
}

const LinkCase linkCases[] = {
    {"ownLinkInSharedFolder", 01777, false, false, true},
    {"othersLinkInSharedFolder", 01777, false, true, false},
    {"folderOwnersLinkInSharedFolder", 01777, true, true, false},
    {"folderOwnersLinkInPrivateFolder", 0755, true, true, false},
    {"ownLinkInOthersSharedFolder", 01777, true, false, true},
    {"othersLinkInStickyFolderOnlyItsGroupWrites", 01775, false, true, false},
    {"othersLinkInWritableFolderWithoutStickyBit", 0777, false, true, false},
};

INSTANTIATE_TEST_SUITE_P(FileReplace, LinkFollowing, testing::ValuesIn(linkCases),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- The temporary file ----

class ReplaceTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    std::string path() const { return m_dir.path() + "/test.ini"; }
    testsupport::TempDir m_dir;
};

// From here on this process finds no unnamed temporary files, as on NFS, and is
// killed when it changes a file's mode. False where the filter is not written for
// this machine.
bool withoutUnnamedFilesDieOnModeChange()
{
    constexpr __u32 unnamed = O_TMPFILE & ~O_DIRECTORY;
    return testsupport::installSyscallFilter({
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fchmod, 1, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fchmodat, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, unnamed, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EOPNOTSUPP),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    });
}

// Where a temporary file must have a name while it is written, it is made for the
// user alone: a writer stopped before it sets the mode leaves no file that another
// user could open and go on reading.
TEST_F(ReplaceTest, namedTemporaryFileIsMadeForTheUserAlone)
{
    putFile(path(), "old");
    ASSERT_EQ(::chmod(path().c_str(), 0600), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::umask(022);
        if (!withoutUnnamedFilesDieOnModeChange())
            ::_exit(2);
        os::replaceFileContent(path(), {"new"});
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 2) {
        GTEST_SKIP() << "no system call filter for this machine";
    }
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSYS) << "the writer never set a mode";

    int temporary = 0;
    for (const auto &entry : fs::directory_iterator(m_dir.path())) {
        struct stat st {};
        ASSERT_EQ(::stat(entry.path().c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u) << entry.path();
        temporary += entry.path() != path();
    }
    EXPECT_EQ(temporary, 1);
    EXPECT_EQ(fileBytes(path()), "old");
}

// ---- The exit signals ----

volatile sig_atomic_t signalsSeen = 0;
volatile sig_atomic_t exitSignalBlocked = -1;

void countSignal(int)
{
    signalsSeen = signalsSeen + 1;
}

void noteWhetherExitSignalsWait(int)
{
    sigset_t mask;
    pthread_sigmask(SIG_BLOCK, nullptr, &mask);
    exitSignalBlocked = sigismember(&mask, SIGTERM);
}

// A handler of the test's own for the signal while it lives.
class SignalHandler {
public:
    SignalHandler(int number, void (*handler)(int)) : m_number(number)
    {
        struct sigaction action {};
        action.sa_handler = handler;
        sigemptyset(&action.sa_mask);
        sigaction(number, &action, &m_previous);
    }
    ~SignalHandler() { sigaction(m_number, &m_previous, nullptr); }

private:
    int m_number;
    struct sigaction m_previous {};
};

// A signal for this thread waits in its mask; one that a handler elsewhere hands
// over is raised again; both when the hold ends, and none is lost.
TEST(ExitSignalHold, signalsWaitForTheEndOfTheHold)
{
    const SignalHandler interrupt(SIGINT, countSignal);
    const SignalHandler terminate(SIGTERM, countSignal);
    signalsSeen = 0;
    EXPECT_FALSE(os::deferExitSignal(SIGTERM));
    {
        const os::ExitSignalHold hold;
        ASSERT_EQ(::raise(SIGINT), 0);
        EXPECT_TRUE(os::deferExitSignal(SIGTERM));
        EXPECT_TRUE(os::deferExitSignal(SIGTERM));
        EXPECT_EQ(signalsSeen, 0);
    }
    EXPECT_EQ(signalsSeen, 2);
    EXPECT_FALSE(os::deferExitSignal(SIGTERM));
}

// The write itself holds them: a signal that comes in the middle of it (here the
// file-size limit's, which arrives during the write) finds the exit signals waiting.
TEST_F(ReplaceTest, exitSignalsWaitWhileTheFileIsWritten)
{
    putFile(path(), "old");
    rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const SignalHandler sizeLimit(SIGXFSZ, noteWhetherExitSignalsWait);
    rlimit small = saved;
    small.rlim_cur = 4096;
    exitSignalBlocked = -1;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::error_code error = os::replaceFileContent(path(), {std::string(64 * 1024, 'v')});
    ::setrlimit(RLIMIT_FSIZE, &saved);

    EXPECT_TRUE(error);
    EXPECT_EQ(exitSignalBlocked, 1);
    EXPECT_EQ(fileBytes(path()), "old");
}

} // namespace
