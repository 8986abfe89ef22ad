// The full-screen view browsing a folder while its pictures are decoded on
// worker threads: what shows after steps and jumps that outrun the decoding.
#include "qt/qtpicturebox.h"

#include "support/imagefixtures.h"
#include "support/providedview.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

class BackgroundSteppingTest : public viewtest::ProvidedViewTest {
protected:
    // Pictures 0.jpg, 1.jpg, ... each of its own colour.
    void makePictures(int count)
    {
        std::vector<QColor> colours;
        for (int i = 0; i < count; ++i)
            colours.push_back(QColor::fromHsv(i * 360 / count, 255, 230).toRgb());
        ProvidedViewTest::makePictures(colours);
    }

    // The full-screen view in display mode B on the first picture, decoding through the gate.
    void start(bool gated = true)
    {
        ProvidedViewTest::start(core::FormId::FullScreen, 1 << 22,
                                gated ? m_gate.decoder() : imaging::BackgroundPictureProvider::Decoder());
    }

    qt::QtPictureBox &box(core::PictureBox *b) { return dynamic_cast<qt::QtPictureBox &>(*b); }
    int selection() { return m_view->pictures().selected(); }
    QColor middleOfNow()
    {
        const QImage kept = box(m_view->state().NowPic).surfaceImage();
        return kept.isNull() ? QColor(Qt::black) : kept.pixelColor(kept.width() / 2, kept.height() / 2);
    }
    void step() { m_view->browser().StepList(core::StepForward); }
};

TEST_F(BackgroundSteppingTest, StepWhileItsPictureIsDecodingShowsItWhenDone)
{
    makePictures(3);
    m_gate.hold(file(1));
    start();
    ASSERT_TRUE(waitShown(file(0)));
    ASSERT_TRUE(m_gate.waitStarted(file(1)));

    step();
    EXPECT_EQ(selection(), 1);
    EXPECT_TRUE(m_view->state().NowPic->visible());
    EXPECT_EQ(shown(), "");   // black until its picture is there
    m_gate.release(file(1));
    ASSERT_TRUE(waitShown(file(1)));
    EXPECT_EQ(middleOfNow(), m_colours[1]);
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_view->state().NextPic->shownFile() == file(2); }, 10000));
}

TEST_F(BackgroundSteppingTest, JumpAwayDropsOrCancelsWhatCanNoLongerBeShown)
{
    makePictures(6);
    m_gate.holdAll();
    start();
    ASSERT_TRUE(m_gate.waitStarted(file(0)));

    // A click on the last entry of the list while the first picture still decodes.
    m_view->pictures().select(5);
    m_view->Lapper(core::Para::Redisplay);
    const auto counts = m_provider->counts();
    EXPECT_GE(counts.decodesCancelled + counts.requestsDropped, 2);

    m_gate.releaseAll();
    ASSERT_TRUE(waitShown(file(5)));
    EXPECT_EQ(middleOfNow(), m_colours[5]);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_provider->idle(); }, 10000));
    EXPECT_EQ(m_view->state().PrevPic->shownFile(), file(4));
    // The first picture was stopped, never finished, and is on no slot. (The
    // next slot, which has no neighbour to take now, keeps what it was given.)
    const std::vector<std::string> finished = m_gate.finished();
    EXPECT_EQ(std::count(finished.begin(), finished.end(), file(0)), 0);
    EXPECT_EQ(m_gate.cancelled(), std::vector<std::string>{file(0)});
    for (core::PictureBox *b : {m_view->state().PrevPic, m_view->state().NowPic, m_view->state().NextPic})
        EXPECT_NE(b->shownFile(), file(0));
}

TEST_F(BackgroundSteppingTest, PictureThatFailsOnAWorkerLeavesItsSlotSayingWhy)
{
    makePictures(3);
    m_gate.decodeFiles();
    m_gate.hold(file(1));
    start();
    ASSERT_TRUE(waitShown(file(0)));
    ASSERT_TRUE(m_gate.waitStarted(file(1)));
    // Its header was read; the worker then finds the file gone.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(file(1))));
    m_gate.release(file(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_gate.finished().size() >= 2 && m_provider->decoding() == 0; }, 10000));

    step();
    EXPECT_EQ(selection(), 1);
    EXPECT_EQ(shown(), file(1));
    EXPECT_TRUE(m_view->state().NowPic->visible());
    EXPECT_TRUE(box(m_view->state().NowPic).notice().endsWith(texts::PictureUnreadable));
    // The ring goes on as for any picture.
    step();
    ASSERT_TRUE(waitShown(file(2)));
    EXPECT_TRUE(fixtures::nearColour(middleOfNow(), m_colours[2], fixtures::ScaledTolerance));
}

// Under ThreadSanitizer this is the test that exercises the workers hardest.
TEST_F(BackgroundSteppingTest, QuickStepsThroughTheFolderEndOnTheRightPictures)
{
    makePictures(12);
    start(false);
    for (int i = 0; i < 11; ++i) {
        step();
        QCoreApplication::processEvents();
    }
    for (int i = 0; i < 4; ++i) {
        m_view->browser().StepList(core::StepBack);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(selection(), 7);
    ASSERT_TRUE(waitShown(file(7)));
    EXPECT_TRUE(fixtures::nearColour(middleOfNow(), m_colours[7], fixtures::ScaledTolerance));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return m_view->state().PrevPic->shownFile() == file(6)
            && m_view->state().NextPic->shownFile() == file(8);
    }, 10000)) << m_view->state().PrevPic->shownFile() << " | " << m_view->state().NextPic->shownFile()
                << " idle " << m_provider->idle() << " decoding " << m_provider->decoding();
}

} // namespace
