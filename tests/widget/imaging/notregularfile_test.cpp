// Something other than a regular file where a picture or the kept picture should be:
// a FIFO with no writer, or a folder. Each reader gives up at once, without waiting
// for bytes that may never come.
#include "imaging/keptpicture.h"
#include "imaging/picturedecode.h"
#include "support/imagefixtures.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>

namespace {

// How long a reader may take before it counts as stuck; it ends at once when it is not.
constexpr auto StuckAfter = std::chrono::seconds(10);

struct Reader {
    const char *name;
    std::function<bool(const std::string &path)> readsNothing;
};

const Reader Readers[] = {
    {"Header", [](const std::string &path) { return imaging::readPictureSource(path).isNull(); }},
    {"JpegDecode",
     [](const std::string &path) {
         return fixtures::decodeAsClaimed(path, imaging::PictureFormat::Jpeg).isNull();
     }},
    {"BitmapDecode",
     [](const std::string &path) {
         return fixtures::decodeAsClaimed(path, imaging::PictureFormat::Bmp).isNull();
     }},
    {"KeptPicture", [](const std::string &path) { return !imaging::readKeptPicture(path, path, 0); }},
};

class NotARegularFile : public ::testing::TestWithParam<Reader> {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QTemporaryDir m_dir;
};

TEST_P(NotARegularFile, FifoWithoutWriterIsGivenUpAtOnce)
{
    const std::string fifo = m_dir.filePath("waiting.jpg").toStdString();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::future<bool> read = std::async(std::launch::async, [&] { return GetParam().readsNothing(fifo); });
    if (read.wait_for(StuckAfter) != std::future_status::ready) {
        // Stuck in an open or a read: writers that close at once let it end, however
        // often it opens the FIFO again.
        do {
            const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
                ::close(writer);
        } while (read.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready);
        FAIL() << "the reader waited on the FIFO";
    }
    EXPECT_TRUE(read.get());
}

TEST_P(NotARegularFile, FolderIsNotRead)
{
    const std::string folder = m_dir.filePath("folder.bmp").toStdString();
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    EXPECT_TRUE(GetParam().readsNothing(folder));
}

INSTANTIATE_TEST_SUITE_P(Imaging, NotARegularFile, ::testing::ValuesIn(Readers),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
