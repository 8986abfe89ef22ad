#include "core/texts.h"
#include "qt/qtpicturebox.h"

#include "imaging/pictureprovider.h"
#include "qt/qtdecodebox.h"
#include "support/colourfixtures.h"
#include "support/imagefixtures.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <lcms2.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using imaging::PictureProvider;
using imaging::PictureSource;
using qt::QtDecodeBox;
using qt::QtPictureBox;
using core::ScreenMetrics;

namespace {

// Decodes at once, like the default, and remembers every request.
class CountingProvider : public PictureProvider {
public:
    // The delivery runs before request returns, so the decoded picture reaches the box within the
    // drawStretched or setPicture call that asked for it.
    void request(imaging::PictureRequest r) override
    {
        // One entry per request: the pixel size the box asked the decode for.
        sizes.push_back(r.size);
        r.deliver(imaging::decodePicture(r.source, r.size));
    }
    std::vector<QSize> sizes;
};

// Holds requests until the test answers them, as a decoding thread would.
class DeferredProvider : public PictureProvider {
public:
    // Keeps the delivery callback moved out of the request, so that it can be called after request
    // has returned.
    struct Pending {
        PictureSource source;
        QSize size;
        imaging::PictureDelivery deliver;
    };
    void request(imaging::PictureRequest r) override
    {
        // Only stores the request: nothing is decoded until the test calls answer.
        pending.push_back({r.source, r.size, std::move(r.deliver)});
    }
    // Requests are numbered from 0 in the order they arrived, and i must be below pending.size().
    // The decode happens now, at the size the box asked for.
    void answer(std::size_t i)
    {
        pending[i].deliver(imaging::decodePicture(pending[i].source, pending[i].size));
    }
    std::vector<Pending> pending;
};

class PictureBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // picture() writes every fixture file into this folder, so it must exist.
        ASSERT_TRUE(m_dir.isValid());
        m_window.resize(640, 480);
        m_box = std::make_unique<QtPictureBox>(&m_window, m_screen);
        // Set before any drawing, so that every decode the box asks for is counted.
        m_box->setProvider(&m_counter);
        // Arguments are in pixels: the box sits at 10,20 and measures 200 by 150.
        place(10, 20, 200, 150);
        m_box->setVisible(true);
        // Grabs and sizes are only meaningful once the window is exposed.
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    }

    void place(double x, double y, double w, double h)
    {
        // The box's setters take twips, so each pixel value is multiplied by twips per pixel.
        m_box->setLeft(x * m_screen.tppX);
        m_box->setTop(y * m_screen.tppY);
        m_box->setWidth(w * m_screen.tppX);
        m_box->setHeight(h * m_screen.tppY);
    }

    // A decoding box holding a freshly written picture.
    std::unique_ptr<QtDecodeBox> picture(const char *name, const QImage &image, const char *format = "bmp")
    {
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(fixtures::writeImage(path, image, format));
        auto box = std::make_unique<QtDecodeBox>(m_screen);
        // The load takes in the file before any decode through the provider. The doomed-file test
        // below relies on that split, removing the file between the two.
        EXPECT_TRUE(box->load(path.toStdString()));
        return box;
    }

    std::unique_ptr<QtDecodeBox> picture(const char *name, int w, int h, QColor colour)
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(colour);
        return picture(name, image);
    }

    QImage screenShot(const QRect &rect = QRect()) const
    {
        // A null rect grabs the whole widget. A given rect grabs only that part, which the tests
        // on huge boxes need.
        const QRect r = rect.isNull() ? m_box->widget()->rect() : rect;
        return m_box->widget()->grab(r).toImage();
    }

    ScreenMetrics m_screen;
    QTemporaryDir m_dir;
    QWidget m_window;
    CountingProvider m_counter;
    std::unique_ptr<QtPictureBox> m_box;
};

TEST_F(PictureBoxTest, StretchedPictureFillsTheWholeBox)
{
    auto red = picture("red.bmp", 40, 30, Qt::red);
    m_box->clear();
    m_box->drawStretched(*red);
    EXPECT_EQ(m_box->shownFile(), red->source().file);
    EXPECT_EQ(m_box->displaySize(), QSize(200, 150));
    // The 40 by 30 picture is decoded at the box's size, 200 by 150, not at its own size.
    ASSERT_EQ(m_counter.sizes, std::vector<QSize>{QSize(200, 150)});

    const QImage shot = screenShot();
    ASSERT_EQ(shot.size(), QSize(200, 150));
    for (int y = 0; y < 150; y += 7) {
        for (int x = 0; x < 200; x += 7)
            ASSERT_EQ(shot.pixelColor(x, y), QColor(Qt::red)) << x << ',' << y;
    }
    // Stepping by 7 stops at x 196 and y 147, so the far corner is checked on its own.
    EXPECT_EQ(shot.pixelColor(199, 149), QColor(Qt::red));
}

TEST_F(PictureBoxTest, StretchingKeepsThePictureTheRightWayRound)
{
    // Stretched into 120 by 300, each quarter covers 60 by 150 pixels, and the points checked are
    // the centres of those quarters.
    auto q = picture("q.bmp", fixtures::quarters(40, 20, Qt::red, Qt::green, Qt::blue, Qt::yellow));
    place(0, 0, 120, 300);
    m_box->drawStretched(*q);
    const QImage shot = screenShot();
    EXPECT_EQ(shot.pixelColor(30, 75), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(90, 75), QColor(Qt::green));
    EXPECT_EQ(shot.pixelColor(30, 225), QColor(Qt::blue));
    EXPECT_EQ(shot.pixelColor(90, 225), QColor(Qt::yellow));
}

// Fractions of a pixel in twips are rounded as the widget's own geometry is.
TEST_F(PictureBoxTest, DrawsAtTheWidgetsRoundedSize)
{
    auto red = picture("red.bmp", 10, 10, Qt::red);
    // The literal 15 stands for twips per pixel, as elsewhere in this file.
    m_box->setWidth(100.5 * 15);    // 100.5 px: half to even, 100
    m_box->setHeight(51.5 * 15);    // 51.5 px: 52
    m_box->drawStretched(*red);
    // The drawn size must be the size Qt rounded the widget to, not a separately rounded one.
    EXPECT_EQ(m_box->displaySize(), m_box->widget()->size());
    EXPECT_EQ(m_box->displaySize(), QSize(100, 52));
}

TEST_F(PictureBoxTest, ClearLeavesBlack)
{
    auto red = picture("red.bmp", 40, 30, Qt::red);
    m_box->drawStretched(*red);
    m_box->clear();
    EXPECT_EQ(m_box->shownFile(), "");
    // Clearing drops the kept surface, not just the file name.
    EXPECT_TRUE(m_box->surfaceImage().isNull());
    const QImage shot = screenShot();
    EXPECT_EQ(shot.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(100, 75), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(199, 149), QColor(Qt::black));
}

TEST_F(PictureBoxTest, NewBoxIsBlack)
{
    // This box never gets a provider; only its blank state is checked.
    QtPictureBox fresh(&m_window, m_screen);
    fresh.setVisible(true);
    EXPECT_EQ(fresh.shownFile(), "");
    EXPECT_EQ(fresh.widget()->grab().toImage().pixelColor(3, 3), QColor(Qt::black));
}

TEST_F(PictureBoxTest, OwnPictureIsNaturalSizeFromTheTopLeft)
{
    auto blue = picture("blue.bmp", 40, 30, Qt::blue);
    place(0, 0, 300, 200);
    m_box->setPicture(*blue);
    EXPECT_EQ(m_box->shownFile(), blue->source().file);
    // setPicture decodes at the picture's own 40 by 30, whatever the box's size.
    ASSERT_EQ(m_counter.sizes, std::vector<QSize>{QSize(40, 30)});
    const QImage shot = screenShot();
    EXPECT_EQ(shot.pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(shot.pixelColor(39, 29), QColor(Qt::blue));
    // (40,10) is the first column right of the picture and (10,30) the first row below it.
    EXPECT_EQ(shot.pixelColor(40, 10), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(10, 30), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(299, 199), QColor(Qt::black));
}

TEST_F(PictureBoxTest, NewPictureReplacesTheOldOne)
{
    auto red = picture("red.bmp", 40, 30, Qt::red);
    auto green = picture("green.gif", 40, 30, Qt::green);
    m_box->drawStretched(*red);
    m_box->clear();
    m_box->drawStretched(*green);
    EXPECT_EQ(m_box->shownFile(), green->source().file);
    EXPECT_EQ(screenShot().pixelColor(100, 75), QColor(Qt::green));
}

// The surface persists: nothing but a new picture decodes again.
TEST_F(PictureBoxTest, RepaintHideShowAndMoveDoNotDecodeAgain)
{
    auto red = picture("red.bmp", 40, 30, Qt::red);
    m_box->drawStretched(*red);
    // Exactly one decode, so that the check after all the steps below can see whether any step
    // asked for another.
    ASSERT_EQ(m_counter.sizes.size(), 1u);

    m_box->widget()->repaint();
    m_box->setVisible(false);
    QApplication::processEvents();
    m_box->setVisible(true);
    // Moves the box 35 pixels off the window's left edge and half a pixel down: a position change,
    // not a size change.
    m_box->setLeft(-35 * 15.0);
    m_box->setTop(7.5 * 15.0);
    m_box->raise();
    m_window.hide();
    m_window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    m_window.repaint();
    const QImage shot = screenShot();

    EXPECT_EQ(m_counter.sizes.size(), 1u);
    EXPECT_EQ(shot.pixelColor(100, 75), QColor(Qt::red));
    EXPECT_EQ(m_box->shownFile(), red->source().file);
}

// Growing the box afterwards shows black beside the picture, as a kept drawing would.
TEST_F(PictureBoxTest, ResizingKeepsTheDrawingAsItWas)
{
    auto red = picture("red.bmp", 40, 30, Qt::red);
    m_box->drawStretched(*red);
    // The box grows to 300 by 200 with no new draw, so the old 200 by 150 surface stays at the top
    // left.
    place(10, 20, 300, 200);
    const QImage shot = screenShot();
    EXPECT_EQ(m_counter.sizes.size(), 1u);
    // (199,149) is the last pixel of the old drawing; the points beyond it lie in the newly grown
    // area.
    EXPECT_EQ(shot.pixelColor(199, 149), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(250, 100), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(100, 180), QColor(Qt::black));
}

// A picture that cannot be shown: black, saying its name and why, and still the file
// on show (it can go to the trash); the next drawing replaces the notice.
TEST_F(PictureBoxTest, PictureThatCannotBeShownSaysWhyOnBlack)
{
    auto red = picture("red.bmp", 40, 30, Qt::red);
    auto doomed = picture("doomed.jpg", 40, 30, Qt::green);
    m_box->drawStretched(*red);
    // Its header was read; the decode finds the file gone.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(doomed->source().file)));
    m_box->clear();
    m_box->drawStretched(*doomed);
    EXPECT_EQ(m_box->shownFile(), doomed->source().file);
    // The notice is the file's name, a line break and the unreadable text. The shown file stays
    // set so that the picture can still be acted on.
    EXPECT_EQ(m_box->notice(), QString("doomed.jpg\n") + texts::PictureUnreadable);
    EXPECT_EQ(screenShot().pixelColor(2, 2), QColor(Qt::black));

    // Not a picture at all: the decoding box says so from the header.
    QFile text(m_dir.filePath("notes.jpg"));
    // Text in a file named .jpg: its load fails at the header, so showFault stands in for drawing.
    ASSERT_TRUE(text.open(QIODevice::WriteOnly) && text.write("plain words, no picture") > 0);
    text.close();
    QtDecodeBox notes(m_screen);
    EXPECT_FALSE(notes.load(text.fileName().toStdString()));
    m_box->clear();
    m_box->showFault(notes);
    // A header that fails gives PictureDamaged, whereas a decode that fails after a good header
    // gives PictureUnreadable.
    EXPECT_EQ(m_box->notice(), QString("notes.jpg\n") + texts::PictureDamaged);

    m_box->clear();
    m_box->drawStretched(*red);
    // The next successful drawing clears the earlier notice.
    EXPECT_EQ(m_box->notice(), "");
    EXPECT_EQ(screenShot().pixelColor(100, 75), QColor(Qt::red));
}

TEST_F(PictureBoxTest, EmptyDecodingBoxDrawsNothing)
{
    QtDecodeBox empty(m_screen);
    // A failed load leaves the box empty; neither drawing method then sends a request or sets a
    // shown file.
    EXPECT_FALSE(empty.load(m_dir.filePath("missing.jpg").toStdString()));
    m_box->drawStretched(empty);
    m_box->setPicture(empty);
    EXPECT_TRUE(m_counter.sizes.empty());
    EXPECT_EQ(m_box->shownFile(), "");
    EXPECT_EQ(screenShot().pixelColor(100, 75), QColor(Qt::black));
}

TEST_F(PictureBoxTest, ZeroSizedBoxDrawsNothing)
{
    auto red = picture("red.bmp", 40, 30, Qt::red);
    // A zero width is enough for the box to skip the decode entirely.
    place(0, 0, 0, 150);
    m_box->drawStretched(*red);
    EXPECT_TRUE(m_counter.sizes.empty());
    EXPECT_EQ(m_box->shownFile(), "");
}

TEST_F(PictureBoxTest, TransparentPartsShowBlack)
{
    QImage icon(32, 32, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    // The top 16 rows are opaque white and the bottom 16 fully transparent. Stretched to 64 by 64,
    // rows 0-31 are white and rows 32-63 must come out black.
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 32; ++x)
            icon.setPixelColor(x, y, Qt::white);
    }
    auto ico = picture("half.ico", icon, "ico");
    place(0, 0, 64, 64);
    m_box->drawStretched(*ico);
    const QImage shot = screenShot();
    EXPECT_EQ(shot.pixelColor(32, 8), QColor(Qt::white));
    EXPECT_EQ(shot.pixelColor(32, 56), QColor(Qt::black));
}

// Mode C can stretch a thin picture over a slot hundreds of screens wide:
// 20000 x 50 over 432000 x 1080 pixels would be nearly 2 GB at full size.
TEST_F(PictureBoxTest, ExtremeShapeKeepsMemoryBounded)
{
    // The screen size is set before the draw, on the metrics the box was built with.
    m_screen.widthPx = 1920;
    m_screen.heightPx = 1080;
    auto thin = picture("thin.bmp", fixtures::quarters(20000, 50, Qt::red, Qt::blue, Qt::red, Qt::blue));
    // The box starts 100000 pixels left of the window and is 432000 by 1080 pixels, so only a
    // sliver of it lies on screen.
    place(-100000, 0, 432000, 1080);
    m_box->drawStretched(*thin);

    EXPECT_EQ(m_box->displaySize(), QSize(432000, 1080));
    ASSERT_EQ(m_counter.sizes.size(), 1u);
    const QSize asked = m_counter.sizes.front();
    // Both the size asked of the decoder and the surface kept afterwards must stay within the
    // box's budget in pixels.
    EXPECT_LE((long long)asked.width() * asked.height(), m_box->surfaceBudget());
    const QImage kept = m_box->surfaceImage();
    EXPECT_LE((long long)kept.width() * kept.height(), m_box->surfaceBudget());
    EXPECT_EQ(m_box->shownFile(), thin->source().file);

    // Painting scales only the exposed part, and in the right place.
    const QImage left = screenShot(QRect(100000, 500, 40, 40));
    const QImage right = screenShot(QRect(330000, 500, 40, 40));
    // Scaling blends neighbouring pixels, so the colours are compared within a tolerance.
    EXPECT_TRUE(fixtures::nearColour(left.pixelColor(20, 20), Qt::red, fixtures::ScaledTolerance));
    EXPECT_TRUE(fixtures::nearColour(right.pixelColor(20, 20), Qt::blue, fixtures::ScaledTolerance));
    // What the window shows of it is painted without another decode.
    m_window.repaint();
    EXPECT_EQ(m_counter.sizes.size(), 1u);
}

// A picture that is large in both directions keeps its full resolution
// only up to the budget.
TEST_F(PictureBoxTest, HugeSlotOfALargePictureStaysWithinTheBudget)
{
    // At full slot size, 30000 by 20000, the surface would be 600 million pixels.
    auto big = picture("big.jpg", fixtures::quarters(3000, 2000, Qt::red, Qt::green, Qt::blue, Qt::yellow), "jpg");
    place(0, 0, 30000, 20000);
    m_box->drawStretched(*big);
    ASSERT_EQ(m_counter.sizes.size(), 1u);
    const QSize asked = m_counter.sizes.front();
    EXPECT_LE((long long)asked.width() * asked.height(), m_box->surfaceBudget());
    // The reduced request keeps the picture's 3:2 shape.
    EXPECT_NEAR(double(asked.width()) / asked.height(), 1.5, 0.01);
    // The slot's centre is at 15000,10000, so the point 22000,15000 lies in the bottom-right
    // quarter, which is yellow.
    EXPECT_TRUE(fixtures::nearColour(screenShot(QRect(22000, 15000, 10, 10)).pixelColor(5, 5), Qt::yellow, fixtures::ScaledTolerance));
}

TEST_F(PictureBoxTest, LaterAnswerIsPaintedWhenItArrives)
{
    DeferredProvider deferred;
    m_box->setProvider(&deferred);
    auto red = picture("red.bmp", 40, 30, Qt::red);
    m_box->drawStretched(*red);
    ASSERT_EQ(deferred.pending.size(), 1u);
    // The request is for the box's size, and until it is answered the box shows no file and stays
    // black.
    EXPECT_EQ(deferred.pending[0].size, QSize(200, 150));
    EXPECT_EQ(m_box->shownFile(), "");
    EXPECT_EQ(screenShot().pixelColor(100, 75), QColor(Qt::black));

    // Answering paints at once, with no further call on the box.
    deferred.answer(0);
    EXPECT_EQ(m_box->shownFile(), red->source().file);
    EXPECT_EQ(screenShot().pixelColor(100, 75), QColor(Qt::red));
}

TEST_F(PictureBoxTest, OutdatedAnswerIsIgnored)
{
    DeferredProvider deferred;
    m_box->setProvider(&deferred);
    auto red = picture("red.bmp", 40, 30, Qt::red);
    auto blue = picture("blue.bmp", 40, 30, Qt::blue);
    m_box->drawStretched(*red);
    m_box->clear();
    m_box->drawStretched(*blue);
    // Request 0 is for red and request 1 for blue; blue answers first and the late red must not
    // replace it.
    deferred.answer(1);
    deferred.answer(0);   // arrives late: the box has moved on
    EXPECT_EQ(m_box->shownFile(), blue->source().file);
    EXPECT_EQ(screenShot().pixelColor(100, 75), QColor(Qt::blue));

    m_box->drawStretched(*red);
    m_box->clear();
    // Request 2 was for red, but the box was cleared after asking, so the answer must not bring
    // red back.
    deferred.answer(2);   // cleared since it was asked for
    EXPECT_EQ(m_box->shownFile(), "");
}

TEST_F(PictureBoxTest, AnswerAfterTheBoxIsGoneIsHarmless)
{
    DeferredProvider deferred;
    auto red = picture("red.bmp", 40, 30, Qt::red);
    {
        // The box is destroyed while its request is still pending; the later answer must not reach
        // it, and the test passes if nothing crashes.
        QtPictureBox gone(&m_window, m_screen);
        gone.setProvider(&deferred);
        gone.drawStretched(*red);
    }
    ASSERT_EQ(deferred.pending.size(), 1u);
    deferred.answer(0);
}

TEST_F(PictureBoxTest, ReportsMousePressAndMoveInTwips)
{
    std::vector<core::MouseEvent> downs;
    std::vector<core::MouseEvent> moves;
    m_box->onMouseDown = [&](const core::MouseEvent &e) { downs.push_back(e); };
    m_box->onMouseMove = [&](const core::MouseEvent &e) { moves.push_back(e); };
    // The press at pixel 30,40 must arrive as 450,600 twips.
    QTest::mousePress(m_box->widget(), Qt::RightButton, Qt::NoModifier, QPoint(30, 40));
    QTest::mouseRelease(m_box->widget(), Qt::RightButton, Qt::NoModifier, QPoint(30, 40));
    QTest::mouseMove(m_box->widget(), QPoint(50, 60));
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].button, core::MouseButton::Right);
    EXPECT_DOUBLE_EQ(downs[0].x, 30 * 15.0);
    EXPECT_DOUBLE_EQ(downs[0].y, 40 * 15.0);
    // The move may only arrive through the event loop, so the test waits for it.
    QTRY_VERIFY(!moves.empty());
    EXPECT_DOUBLE_EQ(moves.back().x, 50 * 15.0);
}

TEST_F(PictureBoxTest, EmbeddedProfileIsConvertedOnTheWayToTheSlot)
{
    const std::array<std::uint8_t, 4> green{40, 190, 50, 0};
    const imaging::IccProfile profile = fixtures::wideGamutProfile();
    // The stored colour is written as RGB with the wide-gamut profile embedded in the JPEG.
    const std::vector<std::uint8_t> jpeg = fixtures::writeJpeg({fixtures::Stored::Rgb, green, profile, false});
    QFile file(m_dir.filePath("wide.jpg"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char *>(jpeg.data()), qint64(jpeg.size()));
    file.close();
    QtDecodeBox wide(m_screen);
    ASSERT_TRUE(wide.load(file.fileName().toStdString()));

    m_box->drawStretched(wide);
    const QColor seen = screenShot().pixelColor(100, 75);
    // The expected colour is the stored one converted through the profile by the colour library.
    // Being within 4 of it, and more than 16 from the raw values, shows the conversion took place.
    const fixtures::Rgb expected = fixtures::referenceRgb(profile, TYPE_RGB_8, green.data());
    EXPECT_TRUE(fixtures::nearColour(seen, QColor(expected[0], expected[1], expected[2]), 4)) << seen.name().toStdString();
    EXPECT_FALSE(fixtures::nearColour(seen, QColor(green[0], green[1], green[2]), 16));   // left as stored it is far off
}

TEST_F(PictureBoxTest, PictureStandsInUntilItsNewSizeArrivesAndOnlyTheNewestSizeIsAskedFor)
{
    DeferredProvider deferred;
    m_box->setProvider(&deferred);
    auto red = picture("red.bmp", 40, 30, Qt::red);
    m_box->drawStretched(*red);
    // Request 0, at 200 by 150, is answered so that a full-size red surface is on hand to stand
    // in.
    deferred.answer(0);

    // A drag through sizes: the first is decoded, the others wait, the newest replacing the rest.
    for (int w : {240, 260, 280}) {
        place(10, 20, w, 150);
        m_box->clear();
        m_box->drawStretched(*red);
        EXPECT_TRUE(m_box->standingIn());
        EXPECT_EQ(m_box->displaySize(), QSize(w, 150));
        EXPECT_EQ(screenShot().pixelColor(w - 2, 75), QColor(Qt::red));
    }
    // Only two requests went out: the first at 200 wide and one at 240; 260 was replaced before it
    // could be asked for.
    ASSERT_EQ(deferred.pending.size(), 2u);
    EXPECT_EQ(deferred.pending[1].size, QSize(240, 150));
    // The answer at 240 triggers request 2 at 280, and the box keeps standing in until that
    // arrives.
    deferred.answer(1);   // the earlier size stands in until the newest comes
    EXPECT_TRUE(m_box->standingIn());
    ASSERT_EQ(deferred.pending.size(), 3u);
    EXPECT_EQ(deferred.pending[2].size, QSize(280, 150));
    deferred.answer(2);
    EXPECT_FALSE(m_box->standingIn());
    EXPECT_EQ(m_box->shownFile(), red->source().file);
    EXPECT_EQ(m_box->surfaceImage().size(), QSize(280, 150));
}

TEST_F(PictureBoxTest, AnotherPictureStandsInKeptInShapeOnlyOnABoxThatStaysOnScreen)
{
    DeferredProvider deferred;
    m_box->setProvider(&deferred);
    auto red = picture("red.bmp", 40, 30, Qt::red);
    auto blue = picture("blue.bmp", 40, 30, Qt::blue);
    m_box->drawStretched(*red);
    deferred.answer(0);

    // The current slot, hidden and shown again around its placing: the red picture
    // stays up in its shape, inside the new, taller place.
    m_box->setVisible(false);
    place(10, 20, 100, 150);
    m_box->clear();
    m_box->drawStretched(*blue);
    m_box->setVisible(true);
    EXPECT_TRUE(m_box->standingIn());
    EXPECT_EQ(m_box->shownFile(), "");
    // The red 4:3 surface fitted to 100 pixels wide is 75 tall, so it covers the middle point
    // (50,75) but not (50,10).
    EXPECT_EQ(screenShot().pixelColor(50, 75), QColor(Qt::red));
    EXPECT_EQ(screenShot().pixelColor(50, 10), QColor(Qt::black));

    // Hidden across a turn of the event loop, it shows no other picture than its own.
    m_box->setVisible(false);
    QCoreApplication::processEvents();
    m_box->setVisible(true);
    EXPECT_FALSE(m_box->standingIn());
    EXPECT_EQ(screenShot().pixelColor(50, 75), QColor(Qt::black));
    deferred.answer(1);
    EXPECT_EQ(screenShot().pixelColor(50, 75), QColor(Qt::blue));

    // A hidden slot refilled with another picture is black until it comes.
    m_box->setVisible(false);
    QCoreApplication::processEvents();
    m_box->clear();
    m_box->drawStretched(*red);
    EXPECT_FALSE(m_box->standingIn());
    m_box->setVisible(true);
    EXPECT_EQ(screenShot().pixelColor(50, 75), QColor(Qt::black));
}

} // namespace
