// A split decode against the plain decode of the same file, pixel for pixel: JPEGs of
// every structure the split takes, at every scale, split anywhere; damaged ones; and
// the ones it leaves to the plain decode.
#include "imaging/jpegscaledecode.h"

#include "imaging/colour.h"
#include "support/imagefixtures.h"
#include "support/rownames.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

namespace {

using imaging::JpegSplit;
using imaging::JpegSplitReport;

// Denominator of the decoder's M/8 scales; an M equal to it means the full stored size.
constexpr int FullScale = 8;

// How the file is written: cjpeg's options on a noisy picture, or a CMYK one.
struct Encoding {
    QStringList cjpeg;   // empty: CMYK, written by ImageMagick
    int width = 0, height = 0;
};

// A decoded picture together with the report of whether the split decode was taken.
struct Picture {
    QImage image;
    JpegSplitReport report;
};

class JpegSplitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // These two encoders write every picture the tests read, so when either is absent the test
        // is skipped, not failed.
        if (QStandardPaths::findExecutable("cjpeg").isEmpty() || QStandardPaths::findExecutable("convert").isEmpty())
            GTEST_SKIP() << "cjpeg and ImageMagick write the test pictures";
    }

    // The file for the encoding, written once for the test.
    std::string write(const Encoding &e, const char *name = "split.jpg")
    {
        const QString ppm = m_dir.filePath("source.ppm"), jpeg = m_dir.filePath(name);
        // The noisy source is saved as PPM, which both cjpeg and convert read; each call rewrites
        // it, and the name argument lets one test keep two JPEGs.
        EXPECT_TRUE(fixtures::noisyImage(e.width, e.height, 3).save(ppm, "PPM"));
        QProcess p;
        if (e.cjpeg.isEmpty())
            p.start("convert", {ppm, "-colorspace", "CMYK", "-quality", "92", jpeg});
        else
            p.start("cjpeg", e.cjpeg + QStringList{"-outfile", jpeg, ppm});
        // The encoder gets a minute. On a timeout or a nonzero exit, its stderr is shown with the
        // failure, and the path is returned either way.
        EXPECT_TRUE(p.waitForFinished(60000) && p.exitCode() == 0) << p.readAllStandardError().constData();
        return jpeg.toStdString();
    }

    // The picture at the decoder's scale M/8, as stored: CMYK ones are turned into RGB
    // on the way, at that size.
    static Picture decode(const std::string &file, const Encoding &e, int m, JpegSplit split)
    {
        // Each side at M/8 is rounded up, as the decoder gives it: 1237 wide at M=3 is 3711 / 8 =
        // 463.875, so 464 is asked.
        const QSize size((e.width * m + FullScale - 1) / FullScale, (e.height * m + FullScale - 1) / FullScale);
        if (e.cjpeg.isEmpty()) {
            static const imaging::ColourTransforms srgb;
            // CMYK files go through the decode that applies the colour transforms, which turns
            // them into RGB. The others come back at the decoder's own scale, as stored.
            const imaging::ScaledJpeg out = imaging::decodeJpegScaled(file, size, srgb, nullptr, split);
            return {out.image, out.split};
        }
        const imaging::DecoderScaledJpeg out = imaging::decodeJpegAtDecoderScale(file, size, nullptr, split);
        return {out.image, out.split};
    }

    QTemporaryDir m_dir;
};

struct SplitCase {
    const char *label;
    Encoding encoding;
    std::vector<int> scales;   // M of M/8
};

std::ostream &operator<<(std::ostream &os, const SplitCase &c)
{
    return os << c.label;
}

const QStringList Q90 = {"-quality", "90"};

// Each row names an encoding and the M values to try. Odd sizes leave partial units at the right
// and bottom edges, and the restart rows put markers into the scan that the split has to cross.
const SplitCase splitCases[] = {
    {"420", {Q90 + QStringList{"-sample", "2x2"}, 1024, 768}, {8, 4, 2, 1}},
    {"422", {Q90 + QStringList{"-sample", "2x1"}, 1024, 768}, {8, 2}},
    {"444", {Q90 + QStringList{"-sample", "1x1"}, 1024, 768}, {8, 2}},
    {"grey", {Q90 + QStringList{"-grayscale"}, 1024, 768}, {8, 2, 1}},
    {"cmyk", {{}, 640, 480}, {8, 2}},
    {"odd size 420", {Q90 + QStringList{"-sample", "2x2"}, 1237, 931}, {8, 3, 2}},
    {"odd size 444", {Q90 + QStringList{"-sample", "1x1"}, 1237, 931}, {5, 2}},
    {"optimised tables", {Q90 + QStringList{"-sample", "2x2", "-optimize"}, 1024, 768}, {8, 2}},
    {"quality 75", {QStringList{"-quality", "75", "-sample", "2x2"}, 1024, 768}, {2}},
    {"quality 98", {QStringList{"-quality", "98", "-sample", "2x2"}, 1024, 768}, {8, 2}},
    {"restart every row", {Q90 + QStringList{"-sample", "2x2", "-restart", "1"}, 1237, 931}, {8, 2}},
    {"restart every 5 MCUs", {Q90 + QStringList{"-sample", "2x1", "-restart", "5B"}, 1024, 768}, {8, 1}},
    {"grey, restart every 3 blocks", {Q90 + QStringList{"-grayscale", "-restart", "3B"}, 1237, 931}, {8, 2}},
};

class JpegSplitCaseTest : public JpegSplitTest, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(JpegSplitCaseTest, TakesTheSecondPartAndGivesThePlainDecodesPixels)
{
    const SplitCase &c = GetParam();
    const std::string file = write(c.encoding);
    for (const int m : c.scales) {
        // An empty JpegSplit asks for no split, so this is the reference, and it must report
        // nothing taken.
        const Picture plain = decode(file, c.encoding, m, {});
        ASSERT_FALSE(plain.image.isNull());
        EXPECT_FALSE(plain.report.taken);
        // Split points from near the scan's start to near its end, given as shares of the scan.
        for (const double at : {0.02, 0.3, 0.45, 0.7, 0.98}) {
            const Picture split = decode(file, c.encoding, m, {true, at});
            EXPECT_TRUE(split.report.taken) << "scale " << m << "/8, split at " << at;
            EXPECT_EQ(split.image, plain.image) << "scale " << m << "/8, split at " << at;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, JpegSplitCaseTest, ::testing::ValuesIn(splitCases), rownames::printed);

// Wherever in the scan the second thread starts, it falls into step, or starts its
// guess again where a code it read is none of the tables'.
TEST_F(JpegSplitTest, FallsIntoStepFromAnyStart)
{
    const Encoding e{QStringList{"-quality", "95", "-sample", "2x2"}, 1024, 768};
    const std::string file = write(e);
    const QImage plain = decode(file, e, 1, {}).image;
    // Every whole percent from 1 to 99 at the 1/8 scale, the cheapest decode, so the second part
    // starts at 99 different places in the coded data.
    for (int percent = 1; percent < 100; ++percent) {
        const Picture split = decode(file, e, 1, {true, percent / 100.0});
        EXPECT_TRUE(split.report.taken) << "split at " << percent << "%";
        EXPECT_EQ(split.image, plain) << "split at " << percent << "%";
    }
}

// A large scan splits where the threads balance; a small one is left whole unless forced.
TEST_F(JpegSplitTest, SplitsALargeScanOnItsOwnAndLeavesASmallOneWhole)
{
    const Encoding large{Q90 + QStringList{"-sample", "2x2"}, 2400, 1600};
    const std::string file = write(large);
    // The file must be over 1 MiB for its scan to count as large.
    ASSERT_GT(QFile(QString::fromStdString(file)).size(), 1 << 20);
    const Picture plain = decode(file, large, 2, {});
    // With a share of 0 the decoder picks the split point. The {false, 0} call below shows nothing
    // is taken when no split is asked for, and the small file shows that asking is not enough on
    // its own.
    const Picture split = decode(file, large, 2, {true, 0});
    EXPECT_TRUE(split.report.taken);
    EXPECT_GE(split.report.syncBlocks, 0);
    EXPECT_EQ(split.image, plain.image);
    EXPECT_FALSE(decode(file, large, 2, {false, 0}).report.taken);

    // A 400 by 300 picture at quality 90 gives a scan small enough that the same request leaves it
    // whole.
    const Encoding small{Q90, 400, 300};
    EXPECT_FALSE(decode(write(small, "small.jpg"), small, 8, {true, 0}).report.taken);
}

// Damage near or after the split point: the same picture as the plain decode, or none
// when it gives none.
struct Damage {
    const char *label;
    void (*apply)(QByteArray &bytes, qsizetype scanStart);
};

std::ostream &operator<<(std::ostream &os, const Damage &d)
{
    return os << d.label;
}

// A file offset at a share of the bytes from the scan's start to the end. A scan starting at 600
// in a 100600-byte file puts share 0.45 at 600 + 45000 = 45600.
qsizetype at(qsizetype scanStart, qsizetype size, double share)
{
    return scanStart + qsizetype(share * double(size - scanStart));
}

const Damage damages[] = {
    {"cut in the second part", [](QByteArray &b, qsizetype s) { b.truncate(at(s, b.size(), 0.8)); }},
    {"cut just after the split point", [](QByteArray &b, qsizetype s) { b.truncate(at(s, b.size(), 0.46)); }},
    {"bits flipped at the split point",
     [](QByteArray &b, qsizetype s) {
         // Eight bytes, four on each side of the 0.45 point, each XORed with 0x5A.
         for (qsizetype i = at(s, b.size(), 0.45) - 4; i < at(s, b.size(), 0.45) + 4; ++i)
             b[i] = char(b[i] ^ 0x5A);
     }},
    {"bits flipped in the second part",
     [](QByteArray &b, qsizetype s) { b[at(s, b.size(), 0.8)] = char(b[at(s, b.size(), 0.8)] ^ 0x10); }},
    {"bits flipped in the first part",
     [](QByteArray &b, qsizetype s) { b[at(s, b.size(), 0.2)] = char(b[at(s, b.size(), 0.2)] ^ 0x81); }},
    {"an end marker in the second part",
     [](QByteArray &b, qsizetype s) { b.insert(at(s, b.size(), 0.7), QByteArray("\xFF\xD9", 2)); }},
    {"a restart marker in the second part",
     [](QByteArray &b, qsizetype s) { b.insert(at(s, b.size(), 0.7), QByteArray("\xFF\xD3", 2)); }},
    {"no end marker", [](QByteArray &b, qsizetype) { b.chop(2); }},
    {"a Huffman table with more codes of one length than it has room for",
     [](QByteArray &b, qsizetype) {
         // Three codes of one bit, the table's count of codes unchanged.
         const qsizetype counts = b.indexOf(QByteArray("\xFF\xC4", 2)) + 5;
         // counts sits past the marker's two bytes, the two-byte segment length and the table's
         // class-and-id byte, at the first of sixteen per-length counts. Three codes move from the
         // fullest length to the one-bit count, so the total still matches the values that follow.
         qsizetype most = counts;
         for (qsizetype i = counts; i < counts + 16; ++i)
             most = uchar(b[i]) > uchar(b[most]) ? i : most;
         b[most] = char(b[most] - 3);
         b[counts] = char(b[counts] + 3);
     }},
    {"garbage after the data", [](QByteArray &b, qsizetype) { b.insert(b.size() - 2, QByteArray(300, '\x37')); }},
};

class JpegSplitDamageTest : public JpegSplitTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(JpegSplitDamageTest, GivesWhatThePlainDecodeGives)
{
    // Each damage is applied both to a file with no restart markers and to one with a marker every
    // two MCU rows.
    for (const bool restarts : {false, true}) {
        QStringList options = Q90 + QStringList{"-sample", "2x2"};
        if (restarts)
            options << "-restart" << "2";
        const Encoding e{options, 1024, 768};
        QFile file(QString::fromStdString(write(e)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        file.close();
        const qsizetype sos = bytes.indexOf(QByteArray("\xFF\xDA", 2));
        ASSERT_GT(sos, 0);
        // The scan's data starts after the marker and its header segment, whose big-endian length
        // counts its own two bytes: a length of 12 puts the data at sos + 14.
        const qsizetype scanStart = sos + 2 + ((uchar(bytes[sos + 2]) << 8) | uchar(bytes[sos + 3]));
        GetParam().apply(bytes, scanStart);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        // The plain decode is the reference even when it gives a null picture, and the split must
        // then give a null picture too, at full size and at 1/4, split at three shares.
        for (const int m : {8, 2}) {
            const QImage plain = decode(file.fileName().toStdString(), e, m, {}).image;
            for (const double share : {0.3, 0.45, 0.6}) {
                const QImage split = decode(file.fileName().toStdString(), e, m, {true, share}).image;
                EXPECT_EQ(split, plain) << (restarts ? "restarts, " : "") << "scale " << m << "/8, split at "
                                        << share;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Files, JpegSplitDamageTest, ::testing::ValuesIn(damages), rownames::printed);

// What the split does not take is decoded whole, as before.
struct Untaken {
    const char *label;
    QStringList cjpeg;
    const char *scans = nullptr;   // a scan script for cjpeg
};

std::ostream &operator<<(std::ostream &os, const Untaken &u)
{
    return os << u.label;
}

// Progressive, arithmetic-coded and one-scan-per-component files, each a structure the split
// leaves to the plain decode.
const Untaken untaken[] = {
    {"progressive", Q90 + QStringList{"-progressive"}},
    {"arithmetic-coded", Q90 + QStringList{"-arithmetic"}},
    {"a scan for each component", Q90, "0;\n1;\n2;\n"},
};

class JpegSplitUntakenTest : public JpegSplitTest, public ::testing::WithParamInterface<Untaken> {};

TEST_P(JpegSplitUntakenTest, IsDecodedWhole)
{
    Encoding e{GetParam().cjpeg, 800, 600};
    if (GetParam().scans) {
        QFile script(m_dir.filePath("scans.txt"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(GetParam().scans);
        e.cjpeg << "-scans" << script.fileName();
    }
    const std::string file = write(e);
    const Picture plain = decode(file, e, 8, {});
    const Picture split = decode(file, e, 8, {true, 0.5});
    // Asked to split, these must report nothing taken and still give the plain decode's pixels.
    EXPECT_FALSE(split.report.taken);
    EXPECT_EQ(split.image, plain.image);
}

INSTANTIATE_TEST_SUITE_P(Files, JpegSplitUntakenTest, ::testing::ValuesIn(untaken), rownames::printed);

} // namespace
