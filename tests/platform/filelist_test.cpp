/*
 * Checks QtFileList against a temporary folder built anew for each test: which entries it lists
 * and in what order, what item returns outside the list, and that a failed setPath keeps the
 * earlier path and names. The fixture's folder holds pictures, a text file, hidden entries, an
 * empty folder named like a picture and three symbolic links. Failures are driven through a table
 * of bad paths, and a separate test lists 33000 files.
 */
#include "platform/qtfilelist.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

using platform::QtFileList;

namespace {

// Reads the list back through count and item in index order, so whole listings compare as vectors.
std::vector<std::string> names(const QtFileList &list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list.count(); ++i)
        out.push_back(list.item(i));
    return out;
}

// Opening for writing creates an empty file; false when it cannot be created.
bool touch(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
}

class FileListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // folder.jpg and dirlink.jpg carry picture suffixes, so only their kind can keep them out
        // of the list.
        for (const char *name : {"photo.JPG", "b.bmp", "c.jpeg", "readme.txt", "img10.gif",
                                 "img2.gif", "写真.jpg", ".hidden.jpg", ".DS"})
            ASSERT_TRUE(touch(m_dir.filePath(QString::fromUtf8(name))));
        ASSERT_TRUE(QDir(m_dir.path()).mkdir("folder.jpg"));
        ASSERT_TRUE(QDir(m_dir.path()).mkdir(".hiddenfolder"));
        // Link targets are relative to the folder the links sit in: one to a file, one to nothing,
        // one to a folder.
        ASSERT_EQ(symlink("b.bmp", m_dir.filePath("link.bmp").toLocal8Bit().constData()), 0);
        ASSERT_EQ(symlink("missing.bmp", m_dir.filePath("dangling.bmp").toLocal8Bit().constData()), 0);
        ASSERT_EQ(symlink("folder.jpg", m_dir.filePath("dirlink.jpg").toLocal8Bit().constData()), 0);
    }

    std::string path() const { return m_dir.path().toStdString(); }

    QTemporaryDir m_dir;
};

TEST_F(FileListTest, ListsVisibleRegularFilesInNameOrder)
{
    QtFileList list;
    ASSERT_TRUE(list.setPath(path()));
    EXPECT_EQ(list.path(), path());
    // Folders, hidden entries and links to nothing or to folders are left out;
    // a link to a file counts as the file.
    const std::vector<std::string> expected = {"b.bmp",    "c.jpeg",   "img2.gif",
                                               "img10.gif", "link.bmp", "photo.JPG",
                                               "readme.txt", "写真.jpg"};
    // img2.gif before img10.gif shows that digit runs are compared by value, not character by
    // character.
    EXPECT_EQ(names(list), expected);
}

TEST_F(FileListTest, ItemOutsideTheListIsEmpty)
{
    QtFileList list;
    ASSERT_TRUE(list.setPath(path()));
    // Both the index just below 0 and the one at count fall outside.
    EXPECT_EQ(list.item(-1), "");
    EXPECT_EQ(list.item(list.count()), "");
}

TEST_F(FileListTest, EmptyFolderGivesAnEmptyList)
{
    QtFileList list;
    ASSERT_TRUE(list.setPath(path()));
    // folder.jpg holds nothing, so the switch succeeds with zero names.
    const QString empty = m_dir.filePath("folder.jpg");
    ASSERT_TRUE(list.setPath(empty.toStdString()));
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.path(), empty.toStdString());
}

// make builds the path from the fixture's folder, which exists only once SetUp has run, so the
// table holds functions rather than strings.
struct BadFolder {
    const char *label;
    std::string (*make)(const QTemporaryDir &dir);
};

// Lets the test runner print the label for each instantiated case.
std::ostream &operator<<(std::ostream &os, const BadFolder &b)
{
    return os << b.label;
}

const BadFolder badFolders[] = {
    {"missing", [](const QTemporaryDir &d) { return d.filePath("nothing-here").toStdString(); }},
    {"a file", [](const QTemporaryDir &d) { return d.filePath("b.bmp").toStdString(); }},
    {"empty path", [](const QTemporaryDir &) { return std::string(); }},
    {"below a file", [](const QTemporaryDir &d) { return d.filePath("b.bmp/x").toStdString(); }},
};

class FileListFailureTest : public FileListTest,
                            public ::testing::WithParamInterface<BadFolder> {};

TEST_P(FileListFailureTest, FailsAndKeepsTheOldList)
{
    QtFileList list;
    ASSERT_TRUE(list.setPath(path()));
    const std::vector<std::string> before = names(list);
    EXPECT_FALSE(list.setPath(GetParam().make(m_dir)));
    EXPECT_EQ(list.path(), path());
    // The names must match the list read before the failed call.
    EXPECT_EQ(names(list), before);
}

INSTANTIATE_TEST_SUITE_P(Folders, FileListFailureTest, ::testing::ValuesIn(badFolders));

TEST_F(FileListTest, UnreadableFolderFails)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop the superuser";
    const QString locked = m_dir.filePath("folder.jpg");
    // Mode 0 takes read and search rights away from the empty folder.
    ASSERT_EQ(chmod(locked.toLocal8Bit().constData(), 0), 0);
    QtFileList list;
    ASSERT_TRUE(list.setPath(path()));
    EXPECT_FALSE(list.setPath(locked.toStdString()));
    EXPECT_EQ(list.path(), path());
    // Rights are given back so the temporary folder can be removed afterwards.
    chmod(locked.toLocal8Bit().constData(), 0700);
}

// More names than a 16-bit count could hold.
TEST(FileListLarge, CountsBeyondSixteenBits)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const int files = 33000;
    for (int i = 0; i < files; ++i) {
        const QByteArray name = dir.filePath(QString("p%1.jpg").arg(i)).toLocal8Bit();
        const int fd = open(name.constData(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        close(fd);
    }
    QtFileList list;
    ASSERT_TRUE(list.setPath(dir.path().toStdString()));
    ASSERT_EQ(list.count(), files);
    EXPECT_EQ(list.item(0), "p0.jpg");
    EXPECT_EQ(list.item(9), "p9.jpg");
    // Under plain character order p10.jpg would sort right after p1.jpg, at index 2; it sits at
    // index 10 only under numeric order.
    EXPECT_EQ(list.item(10), "p10.jpg");
    EXPECT_EQ(list.item(files - 1), "p32999.jpg");
}

} // namespace
