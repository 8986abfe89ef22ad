/*
 * Checks QtDecodeBox, which loads a picture file, gives its size in twips from the screen's
 * twips-per-pixel figures, and hands out a PictureSource that decodePicture turns into an image of
 * any asked size. Each test writes its fixture files into the fresh temporary folder that
 * DecodeTest owns, then loads them through a box and decodes the resulting source. The tests cover
 * each format, EXIF orientation, icons and animated GIFs, read-ahead through a background
 * provider, files that fail, the pixel limit, and decoding on several threads at once.
 */
#include "qt/qtdecodebox.h"

#include "imaging/backgroundpictureprovider.h"
#include "support/imagefixtures.h"
#include "support/rownames.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

using imaging::decodePicture;
using imaging::PictureSource;
using qt::QtDecodeBox;
using core::ScreenMetrics;

namespace {

// Gives the colour as its "#rrggbb" name, so that a failed colour check prints something readable.
std::string show(QColor c)
{
    return c.name().toStdString();
}

// Counts the times anyone opens the file: every read of its header opens it.
class OpenCount {
public:
    // Non-blocking, so that count() can drain whatever events are queued and return instead of
    // waiting for more.
    explicit OpenCount(const std::string &file) : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        // Closes too: two opens in a row unread would be told as one.
        EXPECT_GE(::inotify_add_watch(m_fd, file.c_str(), IN_OPEN | IN_CLOSE), 0);
    }
    ~OpenCount() { ::close(m_fd); }
    OpenCount(const OpenCount &) = delete;
    OpenCount &operator=(const OpenCount &) = delete;

    // The opens so far; each is reported the moment it happens.
    int count()
    {
        // Aligned so that each event header read in place is properly aligned; each event is a
        // header followed by len bytes of name.
        alignas(inotify_event) char events[4096];
        ssize_t got;
        // Reading stops once read reports nothing left (non-blocking returns -1), so m_opens
        // counts every open since construction, not just those since the last call.
        while ((got = ::read(m_fd, events, sizeof events)) > 0) {
            for (ssize_t at = 0; at < got;) {
                const auto *event = reinterpret_cast<const inotify_event *>(events + at);
                // Only opens are counted; the close events are read here only to take them off the
                // queue.
                m_opens += (event->mask & IN_OPEN) != 0;
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return m_opens;
    }

private:
    // Owned descriptor, closed once by the destructor; copying is deleted so no second object
    // closes it.
    const int m_fd;
    int m_opens = 0;
};

class DecodeTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    // Paths inside this test's temporary folder; path() gives the same path as a std::string for
    // the calls that take one.
    QString file(const char *name) const { return m_dir.filePath(name); }
    std::string path(const char *name) const { return file(name).toStdString(); }

    QTemporaryDir m_dir;
    // Default metrics; the icon test expects a width of 48 * 15, so it relies on their horizontal
    // factor being 15.
    ScreenMetrics m_screen;
};

// One picture format, its size in pixels, and the twips per pixel on each axis.
struct FormatCase {
    const char *format;
    int w;
    int h;
    double tppX;
    double tppY;
};

std::ostream &operator<<(std::ostream &os, const FormatCase &c)
{
    return os << c.format << ' ' << c.w << 'x' << c.h << " at " << c.tppX << '/' << c.tppY;
}

// Width and height are checked against pixels times that axis's factor: 37 x 91 at 15/12 gives 555
// x 1092 twips.
const FormatCase formatCases[] = {
    {"jpg", 64, 48, 15, 15},
    {"bmp", 64, 48, 15, 15},
    {"gif", 64, 48, 15, 15},
    {"ico", 64, 48, 15, 15},
    {"jpg", 37, 91, 12, 12},   // 120 dpi
    {"bmp", 37, 91, 15, 12},   // different factors: each axis uses its own
    {"gif", 1, 1, 12, 15},
    {"ico", 256, 256, 15, 12},
};

class DecodeFormatTest : public DecodeTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(DecodeFormatTest, MeasuresInTwipsAndDecodesTheColour)
{
    const FormatCase &c = GetParam();
    const QString name = file("picture.") + c.format;
    const QColor colour(200, 40, 90);
    ASSERT_TRUE(fixtures::writeImage(name, c.w, c.h, colour, c.format));

    ScreenMetrics screen;
    screen.tppX = c.tppX;
    screen.tppY = c.tppY;
    QtDecodeBox box(screen);
    ASSERT_TRUE(box.load(name.toStdString()));
    EXPECT_DOUBLE_EQ(box.width(), c.w * c.tppX);
    EXPECT_DOUBLE_EQ(box.height(), c.h * c.tppY);
    EXPECT_EQ(box.source().file, name.toStdString());
    EXPECT_EQ(imaging::pictureSize(box.source()), QSize(c.w, c.h));

    // The sizes are the natural one, an uneven enlargement (64 x 48 becomes 129 x 51), and 5 x 7,
    // which ignores the aspect ratio. The image must come back at exactly the asked size, and its
    // centre pixel must match within the JPEG tolerance.
    for (const QSize target : {QSize(c.w, c.h), QSize(c.w * 2 + 1, c.h + 3), QSize(5, 7)}) {
        const QImage image = decodePicture(box.source(), target).image;
        ASSERT_EQ(image.size(), target);
        const QColor got = image.pixelColor(target.width() / 2, target.height() / 2);
        EXPECT_TRUE(fixtures::nearColour(got, colour, fixtures::JpegTolerance)) << show(got) << " at " << target.width() << 'x' << target.height();
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, DecodeFormatTest, ::testing::ValuesIn(formatCases), rownames::printed);

// The provider's two arguments are passed as they stand; the test relies only on read-ahead and
// load sharing one header read.
TEST_F(DecodeTest, FileNamedAheadIsOpenedForItsHeaderOnceAndReadAnewOnceChanged)
{
    ASSERT_TRUE(fixtures::writeImage(file("next.bmp"), 40, 30, Qt::red, "bmp"));
    imaging::BackgroundPictureProvider provider(1, 1 << 20);
    QtDecodeBox box(m_screen);
    box.setProvider(&provider, imaging::ReadAheadContext::make());
    // Made after the fixture is written, so that the fixture's own open is not counted.
    OpenCount opens(path("next.bmp"));
    box.readAhead({path("next.bmp")});
    ASSERT_TRUE(box.load(path("next.bmp")));
    // One open in all: load reuses the header that readAhead already read instead of opening the
    // file again.
    EXPECT_EQ(opens.count(), 1);
    EXPECT_EQ(imaging::pictureSize(box.source()), QSize(40, 30));

    // Another picture under the same name, longer, so its stamp differs.
    ASSERT_TRUE(fixtures::writeImage(file("next.bmp"), 50, 30, Qt::red, "bmp"));
    // After the rewrite, load must not reuse the old header; the new 50-pixel width shows that the
    // file was read again.
    ASSERT_TRUE(box.load(path("next.bmp")));
    EXPECT_EQ(imaging::pictureSize(box.source()), QSize(50, 30));
}

// A JPEG's size comes from its header whatever its name says.
TEST_F(DecodeTest, FormatComesFromTheContentNotTheName)
{
    ASSERT_TRUE(fixtures::writeImage(file("really-a-jpeg.bmp"), 30, 20, Qt::red, "jpg"));
    QtDecodeBox box(m_screen);
    ASSERT_TRUE(box.load(path("really-a-jpeg.bmp")));
    // The data is JPEG under a .bmp name; detection goes by the bytes, so the format is Jpeg.
    EXPECT_EQ(box.source().format, core::PictureFormat::Jpeg);
    EXPECT_EQ(imaging::pictureSize(box.source()), QSize(30, 20));
}

// EXIF orientation: stored quarters red, green / blue, yellow; the colours
// expected in the upright picture's top-left and top-right quarters.
struct OrientationCase {
    int orientation;
    QColor topLeft;
    QColor topRight;
};

std::ostream &operator<<(std::ostream &os, const OrientationCase &c)
{
    return os << "orientation " << c.orientation;
}

const OrientationCase orientationCases[] = {
    {1, Qt::red, Qt::green},
    {2, Qt::green, Qt::red},       // mirrored
    {3, Qt::yellow, Qt::blue},     // half turn
    {4, Qt::blue, Qt::yellow},     // flipped
    {5, Qt::red, Qt::blue},        // transposed
    {6, Qt::blue, Qt::red},        // quarter turn clockwise
    {7, Qt::yellow, Qt::green},    // transversed
    {8, Qt::green, Qt::yellow},    // quarter turn anticlockwise
};

class OrientationTest : public DecodeTest, public ::testing::WithParamInterface<OrientationCase> {};

TEST_P(OrientationTest, SizeAndPixelsAreUpright)
{
    const OrientationCase &c = GetParam();
    const QImage stored = fixtures::quarters(160, 80, Qt::red, Qt::green, Qt::blue, Qt::yellow);
    ASSERT_TRUE(fixtures::writeJpegWithOrientation(file("photo.jpg"), stored, c.orientation));

    ScreenMetrics screen;
    screen.tppX = 15;
    screen.tppY = 12;
    QtDecodeBox box(screen);
    ASSERT_TRUE(box.load(path("photo.jpg")));
    // Orientations 5 to 8 swap the axes, so the stored 160 x 80 stands upright as 80 x 160. That
    // gives 80 * 15 = 1200 twips wide and 160 * 12 = 1920 twips high.
    const bool turned = c.orientation >= 5;
    const QSize upright = turned ? QSize(80, 160) : QSize(160, 80);
    EXPECT_EQ(imaging::pictureSize(box.source()), upright);
    EXPECT_DOUBLE_EQ(box.width(), upright.width() * 15.0);
    EXPECT_DOUBLE_EQ(box.height(), upright.height() * 12.0);

    // Full size, and reduced so that the decoder's own scaling takes part.
    for (const QSize target : {upright, upright / 4, QSize(upright.width() / 8, upright.height() / 2)}) {
        // For an unturned picture the sizes are 160 x 80, 40 x 20, and 20 x 40, the last one
        // squeezing the width eight times and the height only twice.
        const QImage image = decodePicture(box.source(), target).image;
        ASSERT_EQ(image.size(), target);
        // Samples the centres of the top-left and top-right quarters, for example (40, 20) and
        // (120, 20) in a 160 x 80 image.
        const QColor tl = image.pixelColor(target.width() / 4, target.height() / 4);
        const QColor tr = image.pixelColor(target.width() * 3 / 4, target.height() / 4);
        EXPECT_TRUE(fixtures::nearColour(tl, c.topLeft, 40)) << show(tl) << " at " << target.width() << 'x' << target.height();
        EXPECT_TRUE(fixtures::nearColour(tr, c.topRight, 40)) << show(tr) << " at " << target.width() << 'x' << target.height();
    }
}

INSTANTIATE_TEST_SUITE_P(Exif, OrientationTest, ::testing::ValuesIn(orientationCases), rownames::printed);

// The largest entry, 48 x 40 (1920 pixels), is written second, between smaller ones. It is chosen
// by size, not by its place in the file, so the width is 48 * 15 = 720 twips.
TEST_F(DecodeTest, IconShowsItsLargestImage)
{
    QImage small(16, 16, QImage::Format_ARGB32);
    small.fill(Qt::red);
    QImage large(48, 40, QImage::Format_ARGB32);
    large.fill(Qt::green);
    QImage middle(32, 32, QImage::Format_ARGB32);
    middle.fill(Qt::blue);
    ASSERT_TRUE(fixtures::writeIco(file("icon.ico"), {small, large, middle}));

    QtDecodeBox box(m_screen);
    ASSERT_TRUE(box.load(path("icon.ico")));
    EXPECT_EQ(imaging::pictureSize(box.source()), QSize(48, 40));
    EXPECT_DOUBLE_EQ(box.width(), 48 * 15.0);
    const QImage image = decodePicture(box.source(), QSize(48, 40)).image;
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixelColor(24, 20), QColor(Qt::green));
}

TEST_F(DecodeTest, IconOfPngEntriesShowsItsLargestImage)
{
    QImage small(16, 16, QImage::Format_ARGB32);
    small.fill(Qt::red);
    QImage large(256, 256, QImage::Format_ARGB32);
    large.fill(Qt::blue);
    ASSERT_TRUE(fixtures::writeIco(file("png.ico"), {small, large}, true));

    QtDecodeBox box(m_screen);
    ASSERT_TRUE(box.load(path("png.ico")));
    EXPECT_EQ(imaging::pictureSize(box.source()), QSize(256, 256));
    // Asked for at 64 x 64, so the 256 x 256 entry is scaled down; its centre stays blue.
    const QImage image = decodePicture(box.source(), QSize(64, 64)).image;
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixelColor(32, 32), QColor(Qt::blue));
}

TEST_F(DecodeTest, AnimatedGifShowsItsFirstFrame)
{
    QImage first(20, 10, QImage::Format_RGB32);
    first.fill(Qt::red);
    QImage second(20, 10, QImage::Format_RGB32);
    second.fill(Qt::blue);
    ASSERT_TRUE(fixtures::writeGif(file("anim.gif"), {first, second}));

    QtDecodeBox box(m_screen);
    ASSERT_TRUE(box.load(path("anim.gif")));
    EXPECT_EQ(imaging::pictureSize(box.source()), QSize(20, 10));
    const QImage image = decodePicture(box.source(), QSize(20, 10)).image;
    ASSERT_FALSE(image.isNull());
    // The first frame is red and the second blue, so red shows that only the first frame is used.
    EXPECT_EQ(image.pixelColor(10, 5), QColor(Qt::red));
}

// A label for the row name and a function that puts the bad content at a path, returning false if
// it could not.
struct BadFile {
    const char *label;
    bool (*make)(const QString &path);
};

std::ostream &operator<<(std::ostream &os, const BadFile &b)
{
    return os << b.label;
}

// "missing" writes nothing but reports success, so the path stays absent. "folder" puts a
// directory at the path. PNG is a proper picture that the box still refuses. 12001 x 10000 is one
// column past the 12000 x 10000 accepted further down.
const BadFile badFiles[] = {
    {"missing", [](const QString &) { return true; }},
    {"zero bytes", [](const QString &p) { return fixtures::writeZeroBytes(p); }},
    {"random bytes", [](const QString &p) { return fixtures::writeRandomBytes(p, 4096); }},
    {"GIF claiming 60000 x 60000", [](const QString &p) { return fixtures::writeHugeHeaderGif(p); }},
    {"GIF just over the pixel budget", [](const QString &p) { return fixtures::writeHugeHeaderGif(p, 12001, 10000); }},
    {"PNG", [](const QString &p) {
         QImage image(8, 8, QImage::Format_RGB32);
         image.fill(Qt::red);
         return image.save(p, "png");
     }},
    {"text", [](const QString &p) {
         QFile f(p);
         return f.open(QIODevice::WriteOnly) && f.write("not a picture\n") > 0;
     }},
    {"folder", [](const QString &p) { return QDir().mkdir(p); }},
};

class DecodeFailureTest : public DecodeTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(DecodeFailureTest, LoadFailsAndEmptiesTheBox)
{
    ASSERT_TRUE(fixtures::writeImage(file("good.bmp"), 10, 10, Qt::red, "bmp"));
    const QString bad = file("bad.jpg");
    // The bad path always ends in .jpg, whatever is written there.
    ASSERT_TRUE(GetParam().make(bad));

    QtDecodeBox box(m_screen);
    // A good picture is loaded first, so the checks below show that a failed load clears the
    // earlier width, height and source.
    ASSERT_TRUE(box.load(path("good.bmp")));
    EXPECT_FALSE(box.load(bad.toStdString()));
    EXPECT_EQ(box.width(), 0.0);
    EXPECT_EQ(box.height(), 0.0);
    EXPECT_TRUE(box.source().isNull());
    EXPECT_TRUE(decodePicture(box.source(), QSize(10, 10)).image.isNull());
}

INSTANTIATE_TEST_SUITE_P(Files, DecodeFailureTest, ::testing::ValuesIn(badFiles), rownames::printed);

// The largest size accepted, claimed by a file long enough to hold it; in a few hundred
// bytes the same claim is forged.
TEST_F(DecodeTest, ClaimWithinThePixelLimitAndTheFilesLengthIsAccepted)
{
    // 12000 x 10000 is 120 million pixels, right at the limit, but the file is only a header long.
    // The claim is therefore refused and marked Damaged.
    ASSERT_TRUE(fixtures::writeHugeHeaderGif(file("big.gif"), 12000, 10000));
    QtDecodeBox box(m_screen);
    EXPECT_FALSE(box.load(path("big.gif")));
    EXPECT_EQ(box.source().fault, core::PictureFault::Damaged);

    // A GIF's densest code stands for 4096 pixels in 12 bits: 44 KB can hold 120 megapixels.
    QFile big(file("big.gif"));
    // 120,000,000 / 4096 gives 29,297 codes; at 12 bits each that is 43,946 bytes, which fits in
    // the 46,080 bytes of 45 KiB.
    ASSERT_TRUE(big.resize(45 * 1024));
    EXPECT_TRUE(box.load(path("big.gif")));
    EXPECT_EQ(imaging::pictureSize(box.source()), QSize(12000, 10000));
}

TEST_F(DecodeTest, EmptyNameFails)
{
    QtDecodeBox box(m_screen);
    EXPECT_FALSE(box.load(""));
}

TEST_F(DecodeTest, TruncatedJpegDecodesWithoutCrashing)
{
    ASSERT_TRUE(fixtures::writeTruncatedJpeg(file("cut.jpg"), 300, 200));
    QtDecodeBox box(m_screen);
    // The header is intact; what the damaged data gives is the decoder's affair,
    // but it is either nothing or a picture of the size asked for.
    if (!box.load(path("cut.jpg")))
        return;
    EXPECT_EQ(imaging::pictureSize(box.source()), QSize(300, 200));
    // 600 x 10 enlarges one axis and shrinks the other; any image that does come back must still
    // have exactly that size.
    for (const QSize target : {QSize(300, 200), QSize(75, 50), QSize(600, 10)}) {
        const QImage image = decodePicture(box.source(), target).image;
        if (!image.isNull()) {
            EXPECT_EQ(image.size(), target);
        }
    }
}

// The decode itself tells why, on the JPEG decoder's way and on the toolkit's.
TEST_F(DecodeTest, FileRemovedAfterLoadingFailsToDecodeAsUnreadable)
{
    // The load succeeds while the file exists; the decode, run after the removal, opens the file
    // again and reports Unreadable. The picture data is therefore read at decode time, not kept by
    // load.
    for (const char *type : {"jpg", "bmp"}) {
        const std::string name = std::string("gone.") + type;
        const QString gone = file(name.c_str());
        ASSERT_TRUE(fixtures::writeImage(gone, 10, 10, Qt::red, type));
        QtDecodeBox box(m_screen);
        ASSERT_TRUE(box.load(gone.toStdString()));
        ASSERT_TRUE(QFile::remove(gone));
        const imaging::DecodedPicture decoded = decodePicture(box.source(), QSize(10, 10));
        EXPECT_TRUE(decoded.image.isNull()) << type;
        EXPECT_EQ(decoded.fault, core::PictureFault::Unreadable) << type;
    }
}

TEST_F(DecodeTest, NothingToDecodeGivesANullImage)
{
    ASSERT_TRUE(fixtures::writeImage(file("a.bmp"), 10, 10, Qt::red, "bmp"));
    QtDecodeBox box(m_screen);
    ASSERT_TRUE(box.load(path("a.bmp")));
    // A zero width gives a null image, as does a default-constructed, empty source.
    EXPECT_TRUE(decodePicture(box.source(), QSize(0, 10)).image.isNull());
    EXPECT_TRUE(decodePicture(PictureSource{}, QSize(10, 10)).image.isNull());
}

// Decoding will move to worker threads: several at once must not disturb each other.
TEST_F(DecodeTest, DecodesOnSeveralThreadsAtOnce)
{
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
    const char *formats[] = {"jpg", "bmp", "gif", "ico"};
    std::vector<PictureSource> sources;
    for (int i = 0; i < 4; ++i) {
        const QString name = file("t") + QString::number(i) + "." + formats[i];
        ASSERT_TRUE(fixtures::writeImage(name, 120, 90, colours[i], formats[i]));
        // Each source is read once and shared by all threads, which only read it.
        sources.push_back(imaging::readPictureSource(name.toStdString()));
        ASSERT_FALSE(sources.back().isNull());
    }
    // One slot per thread; each thread writes only its own slot, so no lock is needed, and join()
    // makes the counts visible afterwards.
    std::vector<int> good(8, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 10; ++round) {
                // Thread t in round r decodes source (t + r) % 4 at (33 + t) x (21 + r), so every
                // thread goes through all four formats. For example, t = 5, r = 2 decodes the
                // yellow ico at 38 x 23.
                const int i = (t + round) % 4;
                const QImage image = decodePicture(sources[std::size_t(i)], QSize(33 + t, 21 + round)).image;
                if (image.size() == QSize(33 + t, 21 + round)
                    && fixtures::nearColour(image.pixelColor(image.width() / 2, image.height() / 2), colours[i], fixtures::JpegTolerance))
                    ++good[std::size_t(t)];
            }
        });
    }
    for (std::thread &t : threads)
        t.join();
    for (int t = 0; t < 8; ++t)
        EXPECT_EQ(good[std::size_t(t)], 10) << "thread " << t;
}

} // namespace
