// The trash: where a file goes (home trash, a file system's own trash after its
// checks), its information file byte for byte, free names, moves that cannot be made,
// putting a file back, and a move killed half way.
#include "system/constants.h"
#include "system/desktoptrash.h"
#include "system/trash.h"
#include "support/syscallfilter.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr uid_t Nobody = 65534;   // the unprivileged user and group of Debian systems
constexpr std::time_t Deleted = 1767225600;   // 2026-01-01T00:00:00 in UTC

using testsupport::fileBytes;
using testsupport::putFile;

std::vector<std::string> entries(const std::string &folder)
{
    std::vector<std::string> names;
    if (fs::is_directory(folder)) {
        for (const auto &entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string info(const std::string &path)
{
    return "[Trash Info]\nPath=" + path + "\nDeletionDate=2026-01-01T00:00:00\n";
}

// A sandbox standing for a machine: the home folder on the root file system, and a
// second file system mounted on mnt, as the injected device lookup says: a folder is
// on the file system of the last mount point it lies under.
class TrashTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_savedTz = std::getenv("TZ") ? std::getenv("TZ") : "";
        m_hadTz = std::getenv("TZ") != nullptr;
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        ASSERT_TRUE(fs::create_directories(root() + "/pics"));
        ASSERT_TRUE(fs::create_directories(mnt() + "/pics"));
    }
    void TearDown() override
    {
        if (m_hadTz)
            ::setenv("TZ", m_savedTz.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

    std::string root() const { return m_dir.path(); }
    std::string mnt() const { return root() + "/mnt"; }
    std::string homeTrash() const { return root() + "/home/.local/share/Trash"; }
    std::string uid() const { return std::to_string(::geteuid()); }
    os::Trash trash() const
    {
        return os::Trash(homeTrash(), [this](const std::string &folder) { return device(folder); },
                         [this] { return m_now; });
    }
    std::optional<dev_t> device(const std::string &folder) const
    {
        if (!fs::is_directory(folder))
            return std::nullopt;
        dev_t device = 1;
        for (std::size_t i = 0; i < m_mounts.size(); ++i) {
            const std::string &point = m_mounts[i];
            if (folder == point || folder.rfind(point + "/", 0) == 0)
                device = dev_t(i + 2);
        }
        return device;
    }
    // A picture of its own bytes at path.
    std::string picture(const std::string &path) const
    {
        putFile(path, "picture " + path);
        return path;
    }

    testsupport::TempDir m_dir;
    std::vector<std::string> m_mounts = {mnt()};
    std::time_t m_now = Deleted;
    std::string m_savedTz;
    bool m_hadTz = false;
};

// A name that is no UTF-8 goes in and comes back byte for byte; its path is recorded
// percent-encoded, with the deletion time.
TEST_F(TrashTest, nameThatIsNoUtf8GoesToTheHomeTrashAndComesBackByteForByte)
{
    const std::string name = "a\xff\xfe b%\x83\x5c.jpg";
    const std::string path = picture(root() + "/pics/" + name);
    os::TrashedFile trashed;
    ASSERT_FALSE(trash().moveToTrash(path, trashed));

    EXPECT_EQ(trashed.original, path);
    EXPECT_EQ(trashed.file, homeTrash() + "/files/" + name);
    EXPECT_EQ(trashed.info, homeTrash() + "/info/" + name + ".trashinfo");
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(fileBytes(trashed.file), "picture " + path);
    EXPECT_EQ(fileBytes(trashed.info), info(os::percentEncodedPath(root()) + "/pics/a%FF%FE%20b%25%83%5C.jpg"));
    struct stat st {};
    ASSERT_EQ(::stat(trashed.info.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    ASSERT_FALSE(trash().restore(trashed));
    EXPECT_EQ(fileBytes(path), "picture " + path);
    EXPECT_EQ(entries(homeTrash() + "/files"), std::vector<std::string>{});
    EXPECT_EQ(entries(homeTrash() + "/info"), std::vector<std::string>{});
}

struct EncodingCase {
    const char *name;
    std::string path;
    std::string encoded;
};

std::ostream &operator<<(std::ostream &os, const EncodingCase &c)
{
    return os << c.name;
}

class PercentEncoding : public testing::TestWithParam<EncodingCase> {};

TEST_P(PercentEncoding, escapesAllButTheUnreservedBytesAndSlashes)
{
    EXPECT_EQ(os::percentEncodedPath(GetParam().path), GetParam().encoded);
}

const EncodingCase encodingCases[] = {
    {"plain", "/home/u/a.jpg", "/home/u/a.jpg"},
    {"unreservedMarks", "/a-b_c.d!e~f*g'h(i)", "/a-b_c.d!e~f*g'h(i)"},
    {"space", "/a b", "/a%20b"},
    {"percentSign", "/100%", "/100%25"},
    {"reservedCharacters", "/a?b#c;d:e@f&g=h+i$j,k", "/a%3Fb%23c%3Bd%3Ae%40f%26g%3Dh%2Bi%24j%2Ck"},
    {"utf8", "/写真", "/%E5%86%99%E7%9C%9F"},
    {"notUtf8", "/\x80\xff", "/%80%FF"},
    {"controlBytes", std::string("/a\nb\tc\0d", 8), "/a%0Ab%09c%00d"},
    {"relative", "pics/a b.jpg", "pics/a%20b.jpg"},
};

INSTANTIATE_TEST_SUITE_P(Trash, PercentEncoding, testing::ValuesIn(encodingCases),
                         [](const auto &info) { return std::string(info.param.name); });

// A name taken in the trash, by a file or by an information file alone, gives the next
// free one; nothing in the trash is overwritten.
TEST_F(TrashTest, takenNamesGiveFreeOnes)
{
    const std::string path = root() + "/pics/a.jpg";
    os::TrashedFile first;
    ASSERT_FALSE(trash().moveToTrash(picture(path), first));
    // A move under way elsewhere has claimed the second name.
    putFile(homeTrash() + "/info/a.2.jpg.trashinfo", "claimed");
    os::TrashedFile second;
    putFile(path, "second");
    ASSERT_FALSE(trash().moveToTrash(path, second));

    EXPECT_EQ(first.file, homeTrash() + "/files/a.jpg");
    EXPECT_EQ(second.file, homeTrash() + "/files/a.3.jpg");
    EXPECT_EQ(fileBytes(first.file), "picture " + path);
    EXPECT_EQ(fileBytes(second.file), "second");
    EXPECT_EQ(fileBytes(homeTrash() + "/info/a.2.jpg.trashinfo"), "claimed");
    EXPECT_EQ(entries(homeTrash() + "/info"),
              (std::vector<std::string>{"a.2.jpg.trashinfo", "a.3.jpg.trashinfo", "a.jpg.trashinfo"}));

    // Names without an extension, or only one, take the number at their end.
    os::TrashedFile dotted;
    const std::string hidden = root() + "/pics/.hidden";
    ASSERT_FALSE(trash().moveToTrash(picture(hidden), dotted));
    ASSERT_FALSE(trash().moveToTrash(picture(hidden), dotted));
    EXPECT_EQ(dotted.file, homeTrash() + "/files/.hidden.2");
}

// ---- The trash of another file system ----

struct TopCase {
    const char *name;
    std::function<void(const std::string &top, const std::string &uid)> prepare;
    std::string trash;   // where the file goes, under the top; "" when it is refused
    bool needsRoot;
};

std::ostream &operator<<(std::ostream &os, const TopCase &c)
{
    return os << c.name;
}

class TopTrash : public TrashTest, public testing::WithParamInterface<TopCase> {};

TEST_P(TopTrash, isTheAdministratorsWhenItPassesItsChecksElseTheUsersOwn)
{
    const TopCase &c = GetParam();
    if (c.needsRoot && ::geteuid() != 0) {
        GTEST_SKIP() << "only root can give a folder to another user";
    }
    c.prepare(mnt(), uid());
    const std::string path = picture(mnt() + "/pics/a b.jpg");
    os::TrashedFile trashed;
    const std::error_code error = trash().moveToTrash(path, trashed);
    if (c.trash.empty()) {
        EXPECT_EQ(error, os::TrashRefused::NoTrash);
        EXPECT_EQ(fileBytes(path), "picture " + path);
        return;
    }
    ASSERT_FALSE(error) << error.message();
    std::string trashFolder = c.trash;
    trashFolder.replace(trashFolder.find("UID"), 3, uid());
    EXPECT_EQ(trashed.file, mnt() + "/" + trashFolder + "/files/a b.jpg");
    EXPECT_EQ(fileBytes(trashed.file), "picture " + path);
    // The path from the top of the file system, so that it may be mounted elsewhere.
    EXPECT_EQ(fileBytes(trashed.info), info("pics/a%20b.jpg"));
    EXPECT_EQ(entries(homeTrash()), std::vector<std::string>{});
}

const TopCase topCases[] = {
    {"noAdministratorsTrash", [](const std::string &, const std::string &) {}, ".Trash-UID", false},
    {"administratorsStickyTrash",
     [](const std::string &top, const std::string &) {
         fs::create_directory(top + "/.Trash");
         ::chmod((top + "/.Trash").c_str(), 01777);
     },
     ".Trash/UID", false},
    {"administratorsTrashWithoutStickyBit",
     [](const std::string &top, const std::string &) {
         fs::create_directory(top + "/.Trash");
         ::chmod((top + "/.Trash").c_str(), 0777);
     },
     ".Trash-UID", false},
    {"administratorsTrashIsALink",
     [](const std::string &top, const std::string &) {
         fs::create_directory(top + "/elsewhere");
         ::chmod((top + "/elsewhere").c_str(), 01777);
         fs::create_directory_symlink("elsewhere", top + "/.Trash");
     },
     ".Trash-UID", false},
    {"administratorsTrashBelongsToAnotherUser",
     [](const std::string &top, const std::string &) {
         fs::create_directory(top + "/.Trash");
         ::chmod((top + "/.Trash").c_str(), 01777);
         ::chown((top + "/.Trash").c_str(), Nobody, Nobody);
     },
     ".Trash-UID", true},
    {"usersFolderInItBelongsToAnother",
     [](const std::string &top, const std::string &uid) {
         fs::create_directory(top + "/.Trash");
         ::chmod((top + "/.Trash").c_str(), 01777);
         fs::create_directory(top + "/.Trash/" + uid);
         ::chown((top + "/.Trash/" + uid).c_str(), Nobody, Nobody);
     },
     ".Trash-UID", true},
    {"usersTrashIsALink",
     [](const std::string &top, const std::string &uid) {
         fs::create_directory(top + "/mine");
         fs::create_directory_symlink("mine", top + "/.Trash-" + uid);
     },
     "", false},
    {"usersTrashIsAFile",
     [](const std::string &top, const std::string &uid) { putFile(top + "/.Trash-" + uid, "x"); }, "", false},
    {"usersTrashBelongsToAnother",
     [](const std::string &top, const std::string &uid) {
         fs::create_directory(top + "/.Trash-" + uid);
         ::chown((top + "/.Trash-" + uid).c_str(), Nobody, Nobody);
     },
     "", true},
};

INSTANTIATE_TEST_SUITE_P(Trash, TopTrash, testing::ValuesIn(topCases),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- Moves that cannot be made ----

// Runs the step as an unprivileged user, whom permissions bind: in a child process as
// Nobody when we are root, else here. True when the step returned true.
bool unprivileged(const std::function<bool()> &step)
{
    if (::geteuid() != 0)
        return step();
    const pid_t child = ::fork();
    if (child == 0) {
        const bool ok = ::setgroups(0, nullptr) == 0 && ::setgid(Nobody) == 0 && ::setuid(Nobody) == 0 && step();
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A file system whose top takes no trash, a folder the file may not leave, a path on
// no mounted file system: the file stays, and no information file is left.
TEST_F(TrashTest, unusableTrashLeavesTheFileWhereItIs)
{
    ASSERT_EQ(::chmod(root().c_str(), 0755), 0);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(mnt().c_str(), Nobody, Nobody), 0);
        ASSERT_EQ(::chown(root().c_str(), Nobody, Nobody), 0);
    }
    const std::string onMount = picture(mnt() + "/pics/a.jpg");
    const std::string shut = root() + "/shut";
    ASSERT_TRUE(fs::create_directory(shut));
    const std::string inShut = picture(shut + "/b.jpg");
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(shut.c_str(), Nobody, Nobody), 0);
    }
    ASSERT_EQ(::chmod(mnt().c_str(), 0555), 0);
    ASSERT_EQ(::chmod(shut.c_str(), 0555), 0);

    EXPECT_TRUE(unprivileged([&] {
        os::TrashedFile trashed;
        return trash().moveToTrash(onMount, trashed) == os::TrashRefused::NoTrash
               && trash().moveToTrash(inShut, trashed) == std::errc::permission_denied;
    }));
    ::chmod(mnt().c_str(), 0755);
    ::chmod(shut.c_str(), 0755);
    EXPECT_EQ(fileBytes(onMount), "picture " + onMount);
    EXPECT_EQ(fileBytes(inShut), "picture " + inShut);
    EXPECT_EQ(entries(homeTrash() + "/info"), std::vector<std::string>{});
    EXPECT_EQ(entries(mnt()), std::vector<std::string>{"pics"});

    // A file system that cannot be told.
    os::TrashedFile trashed;
    const os::Trash nowhere(homeTrash(), [](const std::string &) { return std::nullopt; }, [] { return Deleted; });
    EXPECT_EQ(nowhere.moveToTrash(picture(root() + "/pics/c.jpg"), trashed), os::TrashRefused::NoTrash);
    EXPECT_TRUE(fs::exists(root() + "/pics/c.jpg"));
}

// ---- Putting back ----

TEST_F(TrashTest, putBackNeverOverwritesAndNeedsItsFolder)
{
    const std::string path = picture(root() + "/pics/a.jpg");
    os::TrashedFile trashed;
    ASSERT_FALSE(trash().moveToTrash(path, trashed));
    putFile(path, "newcomer");
    EXPECT_EQ(trash().restore(trashed), os::TrashRefused::PlaceTaken);
    EXPECT_EQ(fileBytes(path), "newcomer");
    EXPECT_EQ(fileBytes(trashed.file), "picture " + path);
    EXPECT_TRUE(fs::exists(trashed.info));

    fs::remove_all(root() + "/pics");
    EXPECT_EQ(trash().restore(trashed), os::TrashRefused::FolderGone);
    EXPECT_TRUE(fs::exists(trashed.file));
    EXPECT_TRUE(fs::exists(trashed.info));

    ASSERT_TRUE(fs::create_directory(root() + "/pics"));
    ASSERT_FALSE(trash().restore(trashed));
    EXPECT_EQ(fileBytes(path), "picture " + path);
    EXPECT_FALSE(fs::exists(trashed.info));
}

// ---- A move killed half way ----

// From here on this process is killed when it renames a file. False where the filter
// is not written for this machine.
bool dieOnRename()
{
    return testsupport::installSyscallFilter({
#ifdef __NR_rename
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_rename, 3, 0),
#else
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_renameat, 3, 0),
#endif
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_renameat, 2, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_renameat2, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
    });
}

// Killed between the information file and the rename: the picture stays where it was,
// with at most an information file of no file in the trash, which a sweep of the trash
// removes once no move could still be on its way.
TEST_F(TrashTest, moveKilledBeforeTheRenameLeavesThePictureAndAnOrphanThatGoesLater)
{
    const std::string path = picture(root() + "/pics/a.jpg");
    m_now = std::time(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        if (!dieOnRename())
            ::_exit(2);
        os::TrashedFile trashed;
        trash().moveToTrash(path, trashed);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 2) {
        GTEST_SKIP() << "no system call filter for this machine";
    }
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSYS) << "the move never came to its rename";
    EXPECT_EQ(fileBytes(path), "picture " + path);
    EXPECT_EQ(entries(homeTrash() + "/files"), std::vector<std::string>{});
    EXPECT_EQ(entries(homeTrash() + "/info"), std::vector<std::string>{"a.jpg.trashinfo"});
    // The orphan's age counts from when it was written, which may be a second past the
    // moment taken before the child ran.
    struct stat written {};
    ASSERT_EQ(::stat((homeTrash() + "/info/a.jpg.trashinfo").c_str(), &written), 0);
    m_now = written.st_mtime;

    // Too fresh to tell from a move under way: it stays, and claims its name.
    os::TrashedFile trashed;
    ASSERT_FALSE(trash().moveToTrash(path, trashed));
    EXPECT_EQ(trashed.file, homeTrash() + "/files/a.2.jpg");
    EXPECT_EQ(entries(homeTrash() + "/info"), (std::vector<std::string>{"a.2.jpg.trashinfo", "a.jpg.trashinfo"}));

    os::TrashFolders used;
    os::removeOrphans(used, m_now);   // no folders: nothing to do
    m_now += os::TrashOrphanAge;
    ASSERT_FALSE(trash().moveToTrash(picture(root() + "/pics/b.jpg"), trashed, &used));
    os::removeOrphans(used, m_now);
    EXPECT_EQ(entries(homeTrash() + "/info"), (std::vector<std::string>{"a.2.jpg.trashinfo", "b.jpg.trashinfo"}));
    EXPECT_EQ(entries(homeTrash() + "/files"), (std::vector<std::string>{"a.2.jpg", "b.jpg"}));
}

// The views' trash puts back the moves of a run most recent first; one that cannot go
// back stays to be put back, and nothing is overwritten.
TEST_F(TrashTest, theRunsMovesComeBackMostRecentFirst)
{
    os::DesktopTrash desk(trash());
    const std::string a = picture(root() + "/pics/a.jpg");
    const std::string b = picture(root() + "/pics/b.jpg");
    ASSERT_TRUE(desk.moveToTrash(a).done());
    ASSERT_TRUE(desk.moveToTrash(b).done());
    EXPECT_EQ(desk.moveToTrash(root() + "/pics/gone.jpg").refusal, core::TrashRefusal::Gone);

    putFile(b, "another picture");
    const core::TrashOutcome taken = desk.putBack();
    EXPECT_EQ(taken.refusal, core::TrashRefusal::NameTaken);
    EXPECT_EQ(taken.path, b);
    EXPECT_EQ(fileBytes(b), "another picture");
    ASSERT_TRUE(fs::remove(b));

    const core::TrashOutcome first = desk.putBack();
    EXPECT_TRUE(first.done());
    EXPECT_EQ(first.path, b);
    EXPECT_EQ(fileBytes(b), "picture " + b);
    EXPECT_EQ(desk.putBack().path, a);
    EXPECT_EQ(fileBytes(a), "picture " + a);
    EXPECT_EQ(desk.putBack().refusal, core::TrashRefusal::NothingToPutBack);
    EXPECT_EQ(entries(homeTrash() + "/info"), std::vector<std::string>{});
}

// ---- Where a file system's top is ----

// The top is found from the folders' own file systems, at the time of the move: a file
// system mounted after the trash was made, one mounted inside another, and one the
// machine's own lookup finds (a memory file system, where one is mounted).
TEST_F(TrashTest, topIsTheHighestFolderOfTheFilesOwnFileSystem)
{
    const os::Trash early = trash();
    const std::string late = root() + "/pics/late";
    ASSERT_TRUE(fs::create_directories(late + "/deep"));
    m_mounts.push_back(late);
    os::TrashedFile trashed;
    ASSERT_FALSE(early.moveToTrash(picture(late + "/deep/a.jpg"), trashed));
    EXPECT_EQ(trashed.file, late + "/.Trash-" + uid() + "/files/a.jpg");
    EXPECT_EQ(fileBytes(trashed.info), info("deep/a.jpg"));

    // Unmounted again: the file is on the home file system, and goes to the home trash.
    m_mounts.pop_back();
    ASSERT_FALSE(early.moveToTrash(picture(late + "/deep/b.jpg"), trashed));
    EXPECT_EQ(trashed.file, homeTrash() + "/files/b.jpg");
}

TEST_F(TrashTest, memoryFileSystemOfTheMachineTakesItsOwnTrash)
{
    const std::string shm = "/dev/shm";
    const std::optional<dev_t> shmDevice = os::folderDevice(shm);
    if (!shmDevice || shmDevice == os::folderDevice(root()) || ::access(shm.c_str(), W_OK) != 0) {
        GTEST_SKIP() << "no writable memory file system of its own at " << shm;
    }
    const testsupport::TempDir there(shm);
    ASSERT_TRUE(there.isValid());
    const std::string path = picture(there.path() + "/a b.jpg");
    os::TrashedFile trashed;
    const os::Trash machine(homeTrash(), os::folderDevice, [] { return Deleted; });
    ASSERT_FALSE(machine.moveToTrash(path, trashed));
    const std::string own = shm + "/.Trash-" + uid();
    EXPECT_EQ(trashed.file, own + "/files/a b.jpg");
    ASSERT_FALSE(machine.restore(trashed));
    EXPECT_EQ(fileBytes(path), "picture " + path);
    fs::remove_all(own);
}

// ---- Names ----

// Every name the file system allows goes in, its information file's name within the
// file system's limit, and comes back under its exact name.
TEST_F(TrashTest, longestNamesGoInAndComeBackUnderTheirOwnName)
{
    for (const std::size_t length : {244, 245, 246, 255}) {
        const std::string name = std::string(length - 4, 'x') + ".jpg";
        const std::string path = picture(root() + "/pics/" + name);
        os::TrashedFile first;
        os::TrashedFile second;
        ASSERT_FALSE(trash().moveToTrash(path, first)) << length;
        ASSERT_FALSE(trash().moveToTrash(picture(path), second)) << length;
        for (const os::TrashedFile *trashed : {&first, &second}) {
            const std::string entry = fs::path(trashed->info).filename().string();
            EXPECT_LE(entry.size(), 255u);
            EXPECT_EQ(entry.substr(entry.size() - 14), ".jpg.trashinfo");
        }
        EXPECT_NE(first.file, second.file);
        ASSERT_FALSE(trash().restore(second)) << length;
        EXPECT_EQ(fileBytes(path), "picture " + path);
        fs::remove(path);
        ASSERT_FALSE(trash().restore(first)) << length;
        EXPECT_TRUE(fs::exists(path));
    }
}

TEST(TrashNames, keepTheExtensionAndNeverSplitACharacter)
{
    EXPECT_EQ(os::trashName("a.jpg", 1), "a.jpg");
    EXPECT_EQ(os::trashName("a.jpg", 12), "a.12.jpg");
    EXPECT_EQ(os::trashName(".hidden", 2), ".hidden.2");
    // Three-byte characters cut before the one that would not fit whole.
    const std::string kana = "\xe5\x86\x99";
    std::string name;
    while (name.size() < 250)
        name += kana;
    const std::string shortened = os::trashName(name + ".jpg", 3);
    EXPECT_LE(shortened.size(), 245u);
    EXPECT_EQ(shortened.substr(shortened.size() - 6), ".3.jpg");
    EXPECT_EQ((shortened.size() - 6) % 3, 0u);
    EXPECT_EQ(shortened.substr(0, 3), kana);
}

// ---- Only what was moved comes back ----

// The trash emptied, and another file trashed later under the same name: putting back
// moves nothing and says which; a swapped-in file of another kind is refused the same way.
TEST_F(TrashTest, putBackTakesOnlyTheFileThatWasMoved)
{
    const std::string g1 = root() + "/pics/g1";
    const std::string g2 = root() + "/pics/g2";
    ASSERT_TRUE(fs::create_directories(g1));
    ASSERT_TRUE(fs::create_directories(g2));
    os::TrashedFile first;
    ASSERT_FALSE(trash().moveToTrash(picture(g1 + "/x.bmp"), first));
    fs::remove(first.file);
    fs::remove(first.info);
    EXPECT_EQ(trash().restore(first), os::TrashRefused::NotInTrash);

    os::TrashedFile second;
    ASSERT_FALSE(trash().moveToTrash(picture(g2 + "/x.bmp"), second));
    ASSERT_EQ(second.file, first.file);
    EXPECT_EQ(trash().restore(first), os::TrashRefused::NotTheSame);
    EXPECT_FALSE(fs::exists(g1 + "/x.bmp"));
    EXPECT_EQ(fileBytes(second.file), "picture " + g2 + "/x.bmp");
    EXPECT_TRUE(fs::exists(second.info));

    fs::remove(second.file);
    fs::create_directory(second.file);
    EXPECT_EQ(trash().restore(second), os::TrashRefused::NotTheSame);
    EXPECT_FALSE(fs::exists(g2 + "/x.bmp"));
}

// A file in a trash's folder of files is no file to move there: nothing of the trash changes.
TEST_F(TrashTest, fileAlreadyInATrashStaysWhereItIs)
{
    os::TrashedFile home;
    ASSERT_FALSE(trash().moveToTrash(picture(root() + "/pics/a.jpg"), home));
    os::TrashedFile top;
    ASSERT_FALSE(trash().moveToTrash(picture(mnt() + "/pics/b.jpg"), top));
    for (const os::TrashedFile *trashed : {&home, &top}) {
        const std::string info = fileBytes(trashed->info);
        os::TrashedFile again;
        EXPECT_EQ(trash().moveToTrash(trashed->file, again), os::TrashRefused::AlreadyInTrash);
        EXPECT_TRUE(fs::exists(trashed->file));
        EXPECT_EQ(fileBytes(trashed->info), info);
        EXPECT_EQ(entries(fs::path(trashed->info).parent_path().string()).size(), 1u);
    }
}

// The views' trash forgets a move that can never come back, so that the next undo
// reaches the one before it; the sweep of orphans runs beside the moves.
TEST_F(TrashTest, undoPassesMovesThatCanNeverComeBack)
{
    os::DesktopTrash desk(trash());
    const std::string a = picture(root() + "/pics/a.jpg");
    const std::string b = picture(root() + "/pics/b.jpg");
    ASSERT_TRUE(desk.moveToTrash(a).done());
    ASSERT_TRUE(desk.moveToTrash(b).done());
    fs::remove(homeTrash() + "/files/b.jpg");   // the trash emptied of it
    EXPECT_EQ(desk.putBack().refusal, core::TrashRefusal::NotInTrash);
    const core::TrashOutcome back = desk.putBack();
    EXPECT_TRUE(back.done());
    EXPECT_EQ(back.path, a);
    EXPECT_EQ(desk.putBack().refusal, core::TrashRefusal::NothingToPutBack);

    // b's information file is an orphan now, removed once old enough.
    struct stat written {};
    ASSERT_EQ(::stat((homeTrash() + "/info/b.jpg.trashinfo").c_str(), &written), 0);
    m_now = written.st_mtime + os::TrashOrphanAge;
    desk.waitForSweep();
    ASSERT_TRUE(desk.moveToTrash(picture(root() + "/pics/c.jpg")).done());
    desk.waitForSweep();
    EXPECT_EQ(entries(homeTrash() + "/info"), std::vector<std::string>{"c.jpg.trashinfo"});
}

} // namespace
