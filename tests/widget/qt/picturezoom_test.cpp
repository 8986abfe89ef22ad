// The picture box zoomed: the fitted picture stands in until the one at full size comes,
// which then paints each picture pixel as a square of device pixels; the label; the end
// of the zoom; and the decoding box's turns.
#include "qt/qtpicturebox.h"

#include "imaging/pictureprovider.h"
#include "qt/qtdecodebox.h"
#include "support/imagefixtures.h"

#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using qt::QtDecodeBox;
using qt::QtPictureBox;

namespace {

// Holds requests until the test answers them, as a decoding thread would.
class HeldProvider : public imaging::PictureProvider {
public:
    void request(imaging::PictureRequest r) override { pending.push_back(std::move(r)); }
    void answer(std::size_t i) { pending[i].deliver(imaging::decodePicture(pending[i].source, pending[i].size)); }
    std::vector<imaging::PictureRequest> pending;
};

// 40 x 30, each pixel black or white unlike its four neighbours.
QImage checkerboard()
{
    QImage image(40, 30, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, (x + y) % 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    }
    return image;
}

class PictureZoom : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_window.resize(300, 200);
        m_box = std::make_unique<QtPictureBox>(&m_window, m_screen);
        m_box->setProvider(&m_provider);
        m_box->setWidth(200 * m_screen.tppX);
        m_box->setHeight(150 * m_screen.tppY);
        m_box->setVisible(true);
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    }

    std::unique_ptr<QtDecodeBox> picture(const char *name, const QImage &image, int quarterTurns = 0)
    {
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(fixtures::writeImage(path, image, "bmp"));
        auto box = std::make_unique<QtDecodeBox>(m_screen);
        EXPECT_TRUE(box->load(path.toStdString(), quarterTurns));
        return box;
    }

    QImage shot() const { return m_box->widget()->grab().toImage(); }

    core::ScreenMetrics m_screen;
    QTemporaryDir m_dir;
    QWidget m_window;
    HeldProvider m_provider;
    std::unique_ptr<QtPictureBox> m_box;
};

TEST_F(PictureZoom, FullSizePixelsComeAfterTheFittedPictureStandsInAndPaintAsSquares)
{
    auto board = picture("board.bmp", checkerboard());
    m_box->drawStretched(*board);
    m_provider.answer(0);

    // 300 %, the picture's corner 10, 5 device pixels into the box.
    m_box->setZoom(core::Zoom{3.0, 10, 5, "300 %", ""});
    EXPECT_TRUE(m_box->zoomed());
    ASSERT_EQ(m_provider.pending.size(), 2u);
    EXPECT_EQ(m_provider.pending[1].size, QSize(40, 30));   // at full size
    EXPECT_EQ(m_box->surfaceImage().size(), QSize(200, 150));   // the fitted one meanwhile
    m_provider.answer(1);
    ASSERT_EQ(m_box->surfaceImage().size(), QSize(40, 30));

    const QImage seen = shot();
    EXPECT_EQ(seen.pixelColor(9, 20), QColor(Qt::black));   // left of the picture
    for (int x = 10; x < 130; ++x) {
        for (int y = 5; y < 95; y += 7) {
            const bool white = ((x - 10) / 3 + (y - 5) / 3) % 2 == 0;
            ASSERT_EQ(seen.pixelColor(x, y), white ? QColor(Qt::white) : QColor(Qt::black)) << x << ',' << y;
        }
    }
    EXPECT_EQ(seen.pixelColor(131, 20), QColor(Qt::black));   // right of it
    EXPECT_EQ(m_box->zoomLabel(), "300 %");
}

TEST_F(PictureZoom, TheLabelSaysTheScaleForAMomentAndLockedWhileGiven)
{
    auto board = picture("board.bmp", checkerboard());
    m_box->drawStretched(*board);
    m_provider.answer(0);
    m_box->setZoom(core::Zoom{1.0, 0, 0, "100 %", "locked"});
    EXPECT_EQ(m_box->zoomLabel(), "100 % locked");
    QTRY_COMPARE_WITH_TIMEOUT(m_box->zoomLabel(), QString("locked"), 3000);
    // A move at the same scale says no scale again.
    m_box->setZoom(core::Zoom{1.0, 5, 0, "100 %", ""});
    EXPECT_EQ(m_box->zoomLabel(), "");
}

TEST_F(PictureZoom, EndingTheZoomAsksForTheFittedPictureAgain)
{
    auto board = picture("board.bmp", checkerboard());
    m_box->drawStretched(*board);
    m_provider.answer(0);
    m_box->setZoom(core::Zoom{2.0, 0, 0, "200 %", ""});
    m_provider.answer(1);
    m_box->setZoom(std::nullopt);
    EXPECT_FALSE(m_box->zoomed());
    EXPECT_EQ(m_box->zoomLabel(), "");
    ASSERT_EQ(m_provider.pending.size(), 3u);
    EXPECT_EQ(m_provider.pending[2].size, QSize(200, 150));
    m_provider.answer(2);
    EXPECT_EQ(m_box->surfaceImage().size(), QSize(200, 150));

    // Any drawing ends a zoom as well.
    m_box->setZoom(core::Zoom{2.0, 0, 0, "200 %", ""});
    m_box->drawStretched(*board);
    EXPECT_FALSE(m_box->zoomed());
}

// A turned picture reports the turned size, and its top comes out on the right.
TEST(DecodeBoxTurn, TurnsThePictureOnTopOfItsOrientation)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("top.bmp");
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 40; ++x)
            image.setPixel(x, y, qRgb(255, 0, 0));
    }
    ASSERT_TRUE(fixtures::writeImage(path, image, "bmp"));
    const core::ScreenMetrics screen;
    QtDecodeBox box(screen);
    ASSERT_TRUE(box.load(path.toStdString(), 1));
    EXPECT_EQ(box.source().width, 20);
    EXPECT_EQ(box.source().height, 40);
    const QImage turned = imaging::decodePicture(box.source(), QSize(20, 40)).image;
    EXPECT_EQ(turned.pixelColor(15, 20), QColor(Qt::red));
    EXPECT_EQ(turned.pixelColor(4, 20), QColor(Qt::blue));
    ASSERT_TRUE(box.load(path.toStdString(), -1));
    const QImage back = imaging::decodePicture(box.source(), QSize(20, 40)).image;
    EXPECT_EQ(back.pixelColor(4, 20), QColor(Qt::red));
}

} // namespace
