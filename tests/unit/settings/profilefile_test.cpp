// Profile file read and write over raw bytes: matching, cutting, in-place edits,
// foreign and broken content kept, and writes that fail without harming the file.
#include "settings/profilefile.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/tempdir.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <sstream>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using settings::ProfileFile;

using testsupport::fileBytes;
using testsupport::putFile;

// Sorted names, so the tests compare the folder with a fixed list whatever order the directory
// gives. The tests use it to show that no temporary file was left behind.
std::vector<std::string> folderEntries(const std::string &folder)
{
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Each test gets a fresh temporary folder, with the file under test at test.ini inside it. Each
// call to profile() builds a new ProfileFile over that path.
class ProfileFileTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    std::string folder() const { return m_dir.path(); }
    std::string path() const { return folder() + "/test.ini"; }
    ProfileFile profile() const { return ProfileFile(path()); }
    // The value a read with a buffer of bufferSize bytes copies, as bytes.
    std::string readValue(std::string_view section, std::string_view key,
                          std::string_view defaultValue, std::size_t bufferSize) const
    {
        // The buffer is sized and zero-filled, then cut to the count readString returns, so the
        // result holds the copied bytes without the terminator. With bufferSize 4 and a value
        // starting "abcd", readString returns 3 and this gives "abc".
        std::string buffer(bufferSize, '\0');
        buffer.resize(profile().readString(section, key, defaultValue, buffer.data(), bufferSize));
        return buffer;
    }

    testsupport::TempDir m_dir;
};

// ---- Reading ----

struct ReadCase {
    const char *name;
    std::string file;
    std::string section;
    std::string key;
    std::string expected;  // the default is "DEF"
};

// Lets gtest print a failing case by its name instead of its raw bytes.
std::ostream &operator<<(std::ostream &os, const ReadCase &c)
{
    return os << c.name;
}

class ProfileRead : public ProfileFileTest, public testing::WithParamInterface<ReadCase> {};

TEST_P(ProfileRead, findsValueOrDefault)
{
    const ReadCase &c = GetParam();
    putFile(path(), c.file);
    char buffer[256];
    // Filling with 'X' makes the later check prove that readString wrote the NUL after the n
    // bytes, not that a zero byte was already there.
    std::memset(buffer, 'X', sizeof buffer);
    const std::size_t n = profile().readString(c.section, c.key, "DEF", buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer, n), c.expected);
    EXPECT_EQ(buffer[n], '\0');
    // A read must leave the file byte for byte as it was.
    EXPECT_EQ(fileBytes(path()), c.file) << "reading changed the file";
}

// Section and key names are trimmed and compared ignoring ASCII case. Values lose surrounding
// blanks but keep their case and their other bytes. Only the first matching section is searched,
// so a key in a later duplicate is not found, and the first matching key wins. Lines without "="
// hold no key. nulBytesElsewhere passes length 16 so that both NULs stay in the text.
const ReadCase readCases[] = {
    {"plain", "[s]\r\nk=v\r\n", "s", "k", "v"},
    {"blanksAroundValue", "[s]\r\nk= \t v w \t\r\n", "s", "k", "v w"},
    {"blanksAroundKeyAndSection", "  [ s ]\r\n  k  =v\r\n", "s", "k", "v"},
    {"emptyValueIsNotDefault", "[s]\r\nk=\r\n", "s", "k", ""},
    {"blankValueIsEmpty", "[s]\r\nk=   \r\n", "s", "k", ""},
    {"missingKey", "[s]\r\nother=v\r\n", "s", "k", "DEF"},
    {"missingSection", "[t]\r\nk=v\r\n", "s", "k", "DEF"},
    {"emptyFile", "", "s", "k", "DEF"},
    {"keyOnlyInAnotherSection", "[s]\r\na=1\r\n[t]\r\nk=v\r\n", "s", "k", "DEF"},
    {"keyBeforeAnySection", "k=v\r\n[s]\r\na=1\r\n", "s", "k", "DEF"},
    {"namesIgnoreAsciiCase", "[SeCtIoN]\r\nKeY=v\r\n", "section", "kEy", "v"},
    {"valueKeepsCase", "[s]\r\nk=VaLuE\r\n", "s", "k", "VaLuE"},
    {"lfOnlyLines", "[s]\nk=v\n", "s", "k", "v"},
    {"noFinalLineBreak", "[s]\r\nk=v", "s", "k", "v"},
    {"equalsInValue", "[s]\r\nk=a=b\r\n", "s", "k", "a=b"},
    {"firstDuplicateKeyWins", "[s]\r\nk=1\r\nk=2\r\n", "s", "k", "1"},
    {"firstDuplicateSectionWins", "[s]\r\nk=1\r\n[t]\r\n[s]\r\nk=2\r\n", "s", "k", "1"},
    {"laterDuplicateSectionIgnored", "[s]\r\na=1\r\n[s]\r\nk=2\r\n", "s", "k", "DEF"},
    {"lineWithoutEqualsIsNoKey", "[s]\r\nk\r\n", "s", "k", "DEF"},
    {"foreignLinesAround", "junk\r\n[s]\r\nno equals\r\n\r\nk=v\r\n[t]\r\n", "s", "k", "v"},
    {"trailByteLooksLikeLetter", "[s]\r\n\x83\x41=1\r\n", "s", "\x83\x61", "DEF"},
    {"doubleByteKeyExact", "[s]\r\n\x83\x61=2\r\n\x83\x41=1\r\n", "s", "\x83\x41", "1"},
    {"trailByteLooksLikeBracket", "[\x83\x5D]\r\nk=v\r\n", "\x83\x5D", "k", "v"},
    {"nulBytesElsewhere", std::string("[s]\r\nx=\0\0\r\nk=v\r\n", 16), "s", "k", "v"},
    {"invalidBytesInValue", "[s]\r\nk=\x80\xFF\x83\r\n", "s", "k", "\x80\xFF\x83"},
};

INSTANTIATE_TEST_SUITE_P(ProfileFile, ProfileRead, testing::ValuesIn(readCases),
                         [](const auto &info) { return std::string(info.param.name); });

// 8 is the length of "fallback". The default is copied with its terminator, and reading never
// creates the file.
TEST_F(ProfileFileTest, missingFileGivesDefault)
{
    char buffer[16];
    EXPECT_EQ(profile().readString("s", "k", "fallback", buffer, sizeof buffer), 8u);
    EXPECT_STREQ(buffer, "fallback");
    EXPECT_FALSE(fs::exists(path()));
}

TEST_F(ProfileFileTest, folderInPlaceOfFileGivesDefault)
{
    fs::create_directory(path());
    EXPECT_EQ(readValue("s", "k", "d", 256), "d");
}

// A FIFO at the path: the read gives the default and returns instead of blocking, and the write
// fails. stat shows the FIFO is still in place rather than replaced by a regular file.
TEST_F(ProfileFileTest, pipeInPlaceOfFileNeitherHangsNorIsReplaced)
{
    ASSERT_EQ(::mkfifo(path().c_str(), 0600), 0);
    EXPECT_EQ(readValue("s", "k", "d", 256), "d");
    EXPECT_FALSE(profile().writeString("s", "k", "v"));
    struct stat st {};
    ASSERT_EQ(::stat(path().c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// The value is 300 bytes cycling through a to z. A buffer of N bytes takes at most N - 1 of them
// plus a NUL: 255 of 300 for 256, "abc" for 4, nothing but the NUL for 1. A default is cut by the
// same rule.
TEST_F(ProfileFileTest, cutsValueToBufferSizeLessOne)
{
    std::string value;
    for (int i = 0; i < 300; ++i)
        value.push_back(char('a' + i % 26));
    putFile(path(), "[s]\r\nk=" + value + "\r\n");

    char buffer[256];
    std::memset(buffer, 'X', sizeof buffer);
    EXPECT_EQ(profile().readString("s", "k", "", buffer, 256), 255u);
    EXPECT_EQ(std::string(buffer, 255), value.substr(0, 255));
    EXPECT_EQ(buffer[255], '\0');

    EXPECT_EQ(readValue("s", "k", "", 4), "abc");
    EXPECT_EQ(readValue("s", "k", "", 1), "");
    EXPECT_EQ(readValue("s", "missing", value, 256), value.substr(0, 255));
}

// With size 0 there is no room even for a NUL: readString returns 0 and leaves the buffer
// untouched.
TEST_F(ProfileFileTest, zeroSizeBufferIsLeftAlone)
{
    putFile(path(), "[s]\r\nk=v\r\n");
    char buffer[1] = {'X'};
    EXPECT_EQ(profile().readString("s", "k", "d", buffer, 0), 0u);
    EXPECT_EQ(buffer[0], 'X');
}

// ---- Writing ----

struct WriteCase {
    const char *name;
    std::string before;
    std::string section;
    std::string key;
    std::string value;
    std::string after;
};

std::ostream &operator<<(std::ostream &os, const WriteCase &c)
{
    return os << c.name;
}

class ProfileWrite : public ProfileFileTest, public testing::WithParamInterface<WriteCase> {};

// Each write must succeed, give exactly the expected bytes, read back as written and leave no
// temporary file next to the file.
TEST_P(ProfileWrite, editsOnlyItsLine)
{
    const WriteCase &c = GetParam();
    putFile(path(), c.before);
    EXPECT_TRUE(profile().writeString(c.section, c.key, c.value));
    EXPECT_EQ(fileBytes(path()), c.after);
    EXPECT_EQ(readValue(c.section, c.key, "DEF", 256), c.value);
    EXPECT_EQ(folderEntries(folder()), std::vector<std::string>{"test.ini"})
        << "a temporary file was left behind";
}

// A replaced line is rewritten as "key=value" with CRLF, in the caller's spelling of the key,
// while every other line keeps its bytes and endings. A new key goes after the last non-blank line
// of the first matching section, before any blank lines. A new section goes at the end of the
// file. A last line with no break, or with a lone CR, is completed first. In
// doubleByteNamesWithAsciiTrailBytes the key does not match the existing line, so a new line is
// added after it.
const WriteCase writeCases[] = {
    {"emptyFileGetsSection", "", "s", "k", "v", "[s]\r\nk=v\r\n"},
    {"replacesInPlace", "[s]\r\na=1\r\nk=old\r\nz=9\r\n", "s", "k", "new",
     "[s]\r\na=1\r\nk=new\r\nz=9\r\n"},
    {"replacesLongerAndShorter", "[s]\r\nk=a much longer old value\r\nz=9\r\n", "s", "k", "v",
     "[s]\r\nk=v\r\nz=9\r\n"},
    {"replacementUsesCrLfOthersKeepLf", "[s]\na=1\nk=old\nz=9\n", "s", "k", "new",
     "[s]\na=1\nk=new\r\nz=9\n"},
    {"replacesKeyOfOtherCase", "[S]\r\nK = old \r\n", "s", "k", "new", "[S]\r\nk=new\r\n"},
    {"appendsAfterLastNonBlankLineOfSection", "[s]\r\na=1\r\n\r\n[t]\r\nb=2\r\n", "s", "k", "v",
     "[s]\r\na=1\r\nk=v\r\n\r\n[t]\r\nb=2\r\n"},
    {"appendsAfterForeignLine", "[s]\r\na=1\r\nnot a setting\r\n  \r\n[t]\r\n", "s", "k", "v",
     "[s]\r\na=1\r\nnot a setting\r\nk=v\r\n  \r\n[t]\r\n"},
    {"appendsToEmptySection", "[s]\r\n[t]\r\nk=x\r\n", "s", "k", "v",
     "[s]\r\nk=v\r\n[t]\r\nk=x\r\n"},
    {"appendsAfterLastLineWithoutBreak", "[s]\r\na=1", "s", "k", "v", "[s]\r\na=1\r\nk=v\r\n"},
    {"appendsAfterHeaderWithoutBreak", "[s]", "s", "k", "v", "[s]\r\nk=v\r\n"},
    {"newSectionAtEnd", "[t]\r\nb=2\r\n\r\n", "s", "k", "v", "[t]\r\nb=2\r\n\r\n[s]\r\nk=v\r\n"},
    {"newSectionAfterLineWithoutBreak", "[t]\nb=2", "s", "k", "v", "[t]\nb=2\r\n[s]\r\nk=v\r\n"},
    // A last line ending in a lone CR gets its LF, so that it reads as before.
    {"appendsAfterLastLineEndingInCr", "[s]\r\na=1\r", "s", "k", "v", "[s]\r\na=1\r\nk=v\r\n"},
    {"newSectionAfterLineEndingInCr", "[t]\nb=2\r", "s", "k", "v", "[t]\nb=2\r\n[s]\r\nk=v\r\n"},
    {"writesGoToFirstDuplicateSection", "[s]\r\na=1\r\n[t]\r\n[s]\r\nk=2\r\n", "s", "k", "v",
     "[s]\r\na=1\r\nk=v\r\n[t]\r\n[s]\r\nk=2\r\n"},
    {"replacesFirstDuplicateKey", "[s]\r\nk=1\r\nk=2\r\n", "s", "k", "v",
     "[s]\r\nk=v\r\nk=2\r\n"},
    {"emptyValue", "[s]\r\nk=old\r\n", "s", "k", "", "[s]\r\nk=\r\n"},
    {"sameValueRewritesLineWithCrLf", "[s]\nk=v\n", "s", "k", "v", "[s]\nk=v\r\n"},
    {"doubleByteNamesWithAsciiTrailBytes", "[s]\r\n\x83\x41=1\r\n", "s", "\x83\x61", "2",
     "[s]\r\n\x83\x41=1\r\n\x83\x61=2\r\n"},
    {"brokenLinesKept",
     std::string("\x80\xFF garbage\r\n[s]\r\n\0\0\0\r\nbare\n\x83\r\nk=1\r\n[t]\r\nx\r\n", 40),
     "s", "k", "2",
     std::string("\x80\xFF garbage\r\n[s]\r\n\0\0\0\r\nbare\n\x83\r\nk=2\r\n[t]\r\nx\r\n", 40)},
};

INSTANTIATE_TEST_SUITE_P(ProfileFile, ProfileWrite, testing::ValuesIn(writeCases),
                         [](const auto &info) { return std::string(info.param.name); });

// A missing file is created holding just the section header and the key line, both ending in CRLF.
TEST_F(ProfileFileTest, createsMissingFile)
{
    EXPECT_TRUE(profile().writeString("s", "k", "v"));
    EXPECT_EQ(fileBytes(path()), "[s]\r\nk=v\r\n");
}

// The new section [s] lands after the trailing blank line. y=4 goes into [other] after x=1 and
// before that blank line, while x=1 keeps its lone LF.
TEST_F(ProfileFileTest, sequenceOfWritesKeepsOrderAndOtherSections)
{
    const std::string other = "; by hand\r\n[other]\r\nx=1\n\r\n";
    putFile(path(), other);
    ASSERT_TRUE(profile().writeString("s", "a", "1"));
    ASSERT_TRUE(profile().writeString("s", "b", "2"));
    ASSERT_TRUE(profile().writeString("s", "a", "3"));
    ASSERT_TRUE(profile().writeString("other", "y", "4"));
    EXPECT_EQ(fileBytes(path()), "; by hand\r\n[other]\r\nx=1\ny=4\r\n\r\n[s]\r\na=3\r\nb=2\r\n");
}

// A value with CR or LF, a key that is empty, holds "=", starts with a blank or starts with "[",
// and a section holding "]" or a line break would not read back as written. Each such write
// returns false and leaves the file byte for byte as before.
TEST_F(ProfileFileTest, refusesNamesThatWouldNotReadBack)
{
    const std::string before = "[s]\r\nk=v\r\n";
    putFile(path(), before);
    EXPECT_FALSE(profile().writeString("s", "k", "two\r\nlines"));
    EXPECT_FALSE(profile().writeString("s", "k", "lf\nonly"));
    EXPECT_FALSE(profile().writeString("s", "a=b", "v"));
    EXPECT_FALSE(profile().writeString("s", "", "v"));
    EXPECT_FALSE(profile().writeString("s", " k", "v"));
    EXPECT_FALSE(profile().writeString("s", "[k", "v"));
    EXPECT_FALSE(profile().writeString("s]x", "k", "v"));
    EXPECT_FALSE(profile().writeString("s\n", "k", "v"));
    EXPECT_EQ(fileBytes(path()), before);
}

// Writing through a symbolic link updates the file it points to. The link stays a link, and the
// target keeps its mode 0640.
TEST_F(ProfileFileTest, keepsFileModeAndSymbolicLink)
{
    const std::string real = folder() + "/real.ini";
    putFile(real, "[s]\r\nk=1\r\n");
    ::chmod(real.c_str(), 0640);
    fs::create_symlink(real, path());

    ASSERT_TRUE(profile().writeString("s", "k", "2"));
    EXPECT_TRUE(fs::is_symlink(path()));
    EXPECT_EQ(fileBytes(real), "[s]\r\nk=2\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// ---- Whose file it stays ----

constexpr uid_t Nobody = 65534;   // the unprivileged user and group of Debian systems

// Effective uid 0: the process may chown files and change user, which the ownership tests need.
bool isRoot()
{
    return ::geteuid() == 0;
}

// Runs the step as an unprivileged user, whom permissions bind: in a child process
// as Nobody when we are root, else here. True when the step returned true.
bool unprivileged(const std::function<bool()> &step)
{
    // Without root the process is already bound by permissions, so the step runs right here.
    if (!isRoot())
        return step();
    // The supplementary groups and the gid are dropped before the uid: once the uid is no longer
    // 0, setgid(Nobody) would be refused. _exit leaves the child without running static
    // destructors or gtest's end-of-run handling. The exit status carries the result: 0 only when
    // every call and the step succeeded.
    const pid_t child = ::fork();
    if (child == 0) {
        const bool ok = ::setgroups(0, nullptr) == 0 && ::setgid(Nobody) == 0
                        && ::setuid(Nobody) == 0 && step();
        ::_exit(ok ? 0 : 1);
    }
    // False when fork failed (child is -1), when the wait failed, or when the child did not exit
    // normally with status 0.
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)
           && WEXITSTATUS(status) == 0;
}

// A failed stat records a test failure but still returns a zeroed struct, so the caller goes on.
struct stat statOf(const std::string &path)
{
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st;
}

// A folder the unprivileged user may enter, holding the file under test.
class FileOwnerTest : public ProfileFileTest {
protected:
    // The folder is opened to 0755 so Nobody can reach box, where the file starts with `before`.
    // The base class's path, profile and readValue are not virtual and still name
    // folder()/test.ini, so this class declares its own versions that name box()/test.ini.
    void SetUp() override
    {
        ProfileFileTest::SetUp();
        ASSERT_EQ(::chmod(folder().c_str(), 0755), 0);
        ASSERT_TRUE(fs::create_directory(box()));
        putFile(path(), before);
    }
    // Box goes back to 0755 after tests that made it 0555 or 0777.
    void TearDown() override { ::chmod(box().c_str(), 0755); }

    std::string box() const { return folder() + "/box"; }
    std::string path() const { return box() + "/test.ini"; }
    ProfileFile profile() const { return ProfileFile(path()); }
    // The value a read with a buffer of bufferSize bytes copies, as bytes.
    std::string readValue(std::string_view section, std::string_view key,
                          std::string_view defaultValue, std::size_t bufferSize) const
    {
        std::string buffer(bufferSize, '\0');
        buffer.resize(profile().readString(section, key, defaultValue, buffer.data(), bufferSize));
        return buffer;
    }
    // Contents of the file before and after a successful write of k=new.
    const std::string before = "[s]\r\nk=old\r\n";
    const std::string after = "[s]\r\nk=new\r\n";
};

// The file belongs to root with group Nobody and mode 0604. After a rewrite, owner, group and all
// mode bits (the 07777 mask includes the setuid, setgid and sticky bits) must be unchanged.
TEST_F(FileOwnerTest, fileKeepsItsGroupAndMode)
{
    if (!isRoot()) {
        GTEST_SKIP() << "only root can give the file another group";
    }
    ASSERT_EQ(::chown(path().c_str(), 0, Nobody), 0);
    ASSERT_EQ(::chmod(path().c_str(), 0604), 0);
    ASSERT_TRUE(profile().writeString("s", "k", "new"));
    EXPECT_EQ(fileBytes(path()), after);
    const struct stat st = statOf(path());
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_EQ(st.st_gid, Nobody);
    EXPECT_EQ(st.st_mode & 07777, 0604u);
}

// Another user's file receives nothing, not even where its mode and the folder's
// would let the write in, and not even from root.
TEST_F(FileOwnerTest, fileOfAnotherUserIsLeftAsItIs)
{
    if (!isRoot()) {
        GTEST_SKIP() << "only root can give the file to another user";
    }
    // Box 0777 and file 0666 would let any user write. First Nobody tries root's file, then root
    // tries Nobody's file, and both writes must fail. The unchanged inode shows the file was not
    // replaced by a new one, and the folder gains no other entry.
    ASSERT_EQ(::chmod(box().c_str(), 0777), 0);
    ASSERT_EQ(::chmod(path().c_str(), 0666), 0);
    const ino_t inode = statOf(path()).st_ino;
    EXPECT_TRUE(unprivileged([&] { return !profile().writeString("s", "k", "new"); }));
    ASSERT_EQ(::chown(path().c_str(), Nobody, Nobody), 0);
    EXPECT_FALSE(profile().writeString("s", "k", "new"));
    EXPECT_EQ(fileBytes(path()), before);
    EXPECT_EQ(statOf(path()).st_ino, inode);
    EXPECT_EQ(folderEntries(box()), std::vector<std::string>{"test.ini"});
}

// A folder that takes no new file with a file that may be written: the file is
// rewritten in place rather than left as it was.
TEST_F(FileOwnerTest, readOnlyFolderWithWritableFileIsWrittenInPlace)
{
    // As root the file goes to Nobody, so the user running the step owns it; otherwise the test's
    // own user already does. Box 0555 allows no new entry, yet both writes must succeed: one
    // replaces a line and one appends a line.
    if (isRoot()) {
        ASSERT_EQ(::chown(path().c_str(), Nobody, Nobody), 0);
    }
    ASSERT_EQ(::chmod(box().c_str(), 0555), 0);
    EXPECT_TRUE(unprivileged([&] {
        return profile().writeString("s", "k", "new") && profile().writeString("s", "k2", "v");
    }));
    EXPECT_EQ(fileBytes(path()), "[s]\r\nk=new\r\nk2=v\r\n");
    EXPECT_EQ(folderEntries(box()), std::vector<std::string>{"test.ini"});
}

// Neither the file (0444) nor box (0555) may be written by the unprivileged user: the write fails
// and nothing changes.
TEST_F(FileOwnerTest, nothingWritableChangesNothing)
{
    ASSERT_EQ(::chmod(path().c_str(), 0444), 0);
    ASSERT_EQ(::chmod(box().c_str(), 0555), 0);
    EXPECT_TRUE(unprivileged([&] { return !profile().writeString("s", "k", "new"); }));
    EXPECT_EQ(fileBytes(path()), before);
    EXPECT_EQ(folderEntries(box()), std::vector<std::string>{"test.ini"});
}

// Every name of a hard-linked file shows the new content.
TEST_F(ProfileFileTest, hardLinkedFileIsWrittenForAllItsNames)
{
    // Both names point to one inode. The write must change that inode's content and must not give
    // test.ini a new file of its own, so other.ini shows the new bytes and the inodes still match.
    putFile(path(), "[s]\r\nk=old\r\n");
    const std::string other = folder() + "/other.ini";
    ASSERT_EQ(::link(path().c_str(), other.c_str()), 0);
    ASSERT_TRUE(profile().writeString("s", "k", "new"));
    EXPECT_EQ(fileBytes(path()), "[s]\r\nk=new\r\n");
    EXPECT_EQ(fileBytes(other), "[s]\r\nk=new\r\n");
    EXPECT_EQ(statOf(path()).st_ino, statOf(other).st_ino);
    EXPECT_EQ(folderEntries(folder()), (std::vector<std::string>{"other.ini", "test.ini"}));
}

// A link to a file not made yet: the file is made where the link points.
TEST_F(ProfileFileTest, danglingSymbolicLinkGetsItsFile)
{
    // The link's target "real/made.ini" is relative, so it resolves against the link's folder. The
    // file is made inside real and the link stays a link.
    ASSERT_TRUE(fs::create_directory(folder() + "/real"));
    fs::create_symlink("real/made.ini", path());
    ASSERT_TRUE(profile().writeString("s", "k", "v"));
    EXPECT_TRUE(fs::is_symlink(path()));
    EXPECT_EQ(fileBytes(folder() + "/real/made.ini"), "[s]\r\nk=v\r\n");
}

TEST_F(ProfileFileTest, symbolicLinkLoopIsLeftAlone)
{
    // test.ini and b.ini point at each other. The write fails, and both links remain with nothing
    // added.
    fs::create_symlink("b.ini", path());
    fs::create_symlink("test.ini", folder() + "/b.ini");
    EXPECT_FALSE(profile().writeString("s", "k", "v"));
    EXPECT_TRUE(fs::is_symlink(path()));
    EXPECT_EQ(folderEntries(folder()), (std::vector<std::string>{"b.ini", "test.ini"}));
}

// A writer killed between naming its temporary file and renaming it leaves the file;
// the next write removes those of writers that have ended, and nothing else.
TEST_F(ProfileFileTest, nextWriteRemovesTemporaryFilesOfEndedWriters)
{
    // The child exits at once and is reaped, so its pid names a writer that has ended. The test
    // process's parent is still running, so its pid names a live writer.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ASSERT_GT(child, 0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const std::string ended = std::to_string(child);
    const std::string running = std::to_string(::getppid());
    // Each kept name differs in one part from the pattern ".test.ini.<pid>.<n>.tmp" of an ended
    // writer. Only the ".7.tmp" file below fits that pattern, so the write must remove it and none
    // of these.
    const std::vector<std::string> kept = {
        ".test.ini." + running + ".0.tmp",   // its writer still runs
        ".other.ini." + ended + ".0.tmp",    // another file's
        ".test.ini." + ended + ".tmp",       // not a name of ours
        "test.ini." + ended + ".0.tmp",
    };
    for (const std::string &name : kept)
        putFile(folder() + "/" + name, "x");
    putFile(folder() + "/.test.ini." + ended + ".7.tmp", "[s]\r\nk=stale\r\n");

    ASSERT_TRUE(profile().writeString("s", "k", "v"));
    std::vector<std::string> expected = kept;
    expected.push_back("test.ini");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folderEntries(folder()), expected);
}

// ---- Broken and large files ----

TEST_F(ProfileFileTest, randomGarbageIsKeptAndKeysStillWork)
{
    // The fixed seed gives the same 524,288 (1 << 19) random bytes on every run.
    std::mt19937 random(1252);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string garbage(1 << 19, '\0');
    for (char &b : garbage)
        b = char(byte(random));
    // A few hundred-kilobyte line without a line break, NULs and stray brackets.
    garbage += std::string(100 * 1024, 'q') + std::string(64, '\0') + "[\x83]]==\r";
    putFile(path(), garbage);

    // No [s] section is found in the garbage, so the read gives the default.
    EXPECT_EQ(readValue("s", "k", "d", 256), "d");
    ASSERT_TRUE(profile().writeString("s", "k", "v1"));
    ASSERT_TRUE(profile().writeString("s", "j", "w"));
    ASSERT_TRUE(profile().writeString("s", "k", "v2"));
    // The garbage's last line ends in a lone CR, which the new section's write completes.
    EXPECT_EQ(fileBytes(path()), garbage + "\n[s]\r\nk=v2\r\nj=w\r\n");
    // After three writes the last value of k reads back.
    EXPECT_EQ(readValue("s", "k", "d", 256), "v2");
}

// A 100 KiB value is cut to 255 bytes on a 256-byte read. A write replaces the whole long line,
// not just its first part.
TEST_F(ProfileFileTest, hugeValueLineIsCutOnReadAndReplacedWhole)
{
    const std::string huge(100 * 1024, 'h');
    putFile(path(), "[s]\r\nk=" + huge + "\r\nz=1\r\n");
    EXPECT_EQ(readValue("s", "k", "", 256), huge.substr(0, 255));
    ASSERT_TRUE(profile().writeString("s", "k", "short"));
    EXPECT_EQ(fileBytes(path()), "[s]\r\nk=short\r\nz=1\r\n");
}

// A file as large as may be read is read and rewritten whole; one byte more and it
// is no profile file of ours: defaults, and the file left as it is.
TEST_F(ProfileFileTest, largestFileIsReadAndRewrittenAndOneByteMoreIsLeftAlone)
{
    // Each 54-byte entry line is added while it fits. Then ';' padding, "\r\n" and the 12-byte
    // tail bring the file to MaxProfileFileSize - 9 bytes. "k=end" becomes "k=new" at the same
    // length, and the 9-byte "added=x\r\n" brings the file exactly to the limit.
    const std::string tail = "[s]\r\nk=end\r\n";
    std::string big = "[filler]\r\n";
    const std::string line = "entry=0123456789abcdefghijklmnopqrstuvwxyz0123456789\r\n";
    while (big.size() + line.size() + tail.size() + 9 <= settings::MaxProfileFileSize)
        big += line;
    big += std::string(settings::MaxProfileFileSize - 11 - tail.size() - big.size(), ';') + "\r\n" + tail;
    putFile(path(), big);

    EXPECT_EQ(readValue("s", "k", "d", 256), "end");
    ASSERT_TRUE(profile().writeString("s", "k", "new"));
    ASSERT_TRUE(profile().writeString("s", "added", "x"));
    const std::string after = fileBytes(path());
    ASSERT_EQ(after.size(), settings::MaxProfileFileSize);
    // The last 7 bytes of big are "k=end\r\n". Everything before them must be unchanged, and the
    // rewritten section must end with the two lines.
    EXPECT_EQ(after.compare(0, big.size() - 7, big, 0, big.size() - 7), 0);
    EXPECT_EQ(after.substr(big.size() - 7), "k=new\r\nadded=x\r\n");

    // The file, one LF past the limit, gives the default on read and refuses the write, and its
    // bytes stay as they are.
    putFile(path(), after + "\n");
    EXPECT_EQ(readValue("s", "k", "d", 256), "d");
    EXPECT_FALSE(profile().writeString("s", "k", "v"));
    EXPECT_EQ(fileBytes(path()), after + "\n");
}

// ---- Failed writes ----

TEST_F(ProfileFileTest, missingFolderFailsWithoutCreatingAnything)
{
    // The parent folder is absent: the write fails and does not create it.
    const ProfileFile nowhere(folder() + "/absent/test.ini");
    EXPECT_FALSE(nowhere.writeString("s", "k", "v"));
    EXPECT_FALSE(fs::exists(folder() + "/absent"));
}

TEST_F(ProfileFileTest, fileInPlaceOfFolderFails)
{
    // A path component is a regular file: the write fails and that file keeps its byte.
    putFile(folder() + "/plain", "x");
    const ProfileFile below(folder() + "/plain/test.ini");
    EXPECT_FALSE(below.writeString("s", "k", "v"));
    EXPECT_EQ(fileBytes(folder() + "/plain"), "x");
}

TEST_F(ProfileFileTest, folderInPlaceOfFileFailsAndStays)
{
    // A folder stands at the path with a file inside: the write fails and the folder and its
    // content remain.
    fs::create_directory(path());
    putFile(path() + "/inside", "keep");
    EXPECT_FALSE(profile().writeString("s", "k", "v"));
    EXPECT_EQ(fileBytes(path() + "/inside"), "keep");
}

// The disk "fills up" while the new content is written: the file-size limit
// stops the write part way, as a full disk would.
TEST_F(ProfileFileTest, writeThatRunsOutOfSpaceLeavesOldFileWhole)
{
    // Soft RLIMIT_FSIZE is set to 4096 bytes against a 64 KiB value. SIGXFSZ is ignored so that
    // going past the limit makes the write fail with an error instead of killing the process. The
    // limit and the handler are restored before any check, so the tests that follow run normally.
    const std::string before = "[other]\r\nx=1\r\n[s]\r\nk=old\r\n";
    putFile(path(), before);

    rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = profile().writeString("s", "k", std::string(64 * 1024, 'v'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    // The failed write leaves the old bytes whole and removes its temporary file.
    EXPECT_FALSE(written);
    EXPECT_EQ(fileBytes(path()), before);
    EXPECT_EQ(folderEntries(folder()), std::vector<std::string>{"test.ini"});
}

} // namespace
