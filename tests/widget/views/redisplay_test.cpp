// The windowed view redisplaying while the decoding is held back: a display-mode
// change, a resize and a click in the image list keep the old picture up until the
// new one arrives, a step shows no picture but its own, and a drag through many
// sizes decodes the picture once per size the worker gets to, not once per size.
#include "qt/qtformwindow.h"
#include "qt/qtpicturebox.h"

#include "support/providedview.h"

#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class RedisplayTest : public viewtest::ProvidedViewTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ProvidedViewTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(makePictures({Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan}));
        ASSERT_NO_FATAL_FAILURE(start(core::FormId::Windowed, 1 << 24, m_gate.decoder()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown() == file(0) && m_provider->idle(); }, 10000));
    }

    qt::QtPictureBox &now() { return dynamic_cast<qt::QtPictureBox &>(*m_view->state().NowPic); }
    // What the current slot paints, as it lands on the window.
    QColor painted(QPoint at)
    {
        QWidget *window = dynamic_cast<qt::QtFormWindow &>(m_view->window()).widget();
        return window->grab().toImage().pixelColor(now().widget()->geometry().topLeft() + at);
    }
    QColor paintedMiddle() { return painted(now().widget()->rect().center()); }
    bool waitShown(int i) { return ProvidedViewTest::waitShown(file(i)); }
};

TEST_F(RedisplayTest, ModeChangeKeepsThePictureUpUntilItsNewSizeArrives)
{
    const QSize before = now().displaySize();
    m_gate.holdAll();
    m_shared.HyouziMode = core::DisplayMode::C;
    m_view->Lapper(core::Para::Redisplay);

    EXPECT_TRUE(now().visible());
    EXPECT_TRUE(now().standingIn());
    EXPECT_EQ(shown(), "");
    ASSERT_NE(now().displaySize(), before);   // stretched to the place of mode C
    EXPECT_EQ(paintedMiddle(), m_colours[0]);
    EXPECT_EQ(painted(QPoint(1, now().widget()->height() / 2)), m_colours[0]);   // the new left edge

    m_gate.releaseAll();
    ASSERT_TRUE(waitShown(0));
    EXPECT_FALSE(now().standingIn());
    EXPECT_EQ(now().surfaceImage().size(), now().displaySize());
    EXPECT_EQ(paintedMiddle(), m_colours[0]);
}

TEST_F(RedisplayTest, DragThroughManySizesShowsThePictureThroughoutAndDecodesFew)
{
    const int startedBefore = m_gate.startedCount(file(0));
    m_gate.holdAll();
    core::FormWindow &window = m_view->window();
    const double width = window.width();
    constexpr int Sizes = 30;
    for (int i = 1; i <= Sizes; ++i) {
        window.setWidth(width + 15.0 * 7 * i);   // each size lays out and redisplays
        QCoreApplication::processEvents();
        ASSERT_EQ(paintedMiddle(), m_colours[0]) << "size " << i;
    }
    m_gate.releaseAll();
    ASSERT_TRUE(waitShown(0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_provider->idle(); }, 10000));
    // The size the worker held, then the last one.
    EXPECT_LE(m_gate.startedCount(file(0)) - startedBefore, 2);
    EXPECT_EQ(now().displaySize(), now().widget()->size());
    EXPECT_EQ(paintedMiddle(), m_colours[0]);
}

TEST_F(RedisplayTest, ListClickKeepsTheOldPictureUpAndAStepShowsNoneButItsOwn)
{
    m_gate.hold(file(3));
    m_view->pictures().select(3);
    m_view->Lapper(core::Para::Redisplay);   // as a click in the image list
    EXPECT_TRUE(now().standingIn());
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(paintedMiddle(), m_colours[0]);

    // Forward and back again: the slot that waits for 3 shows black, never 0.
    m_view->browser().StepList(core::StepForward);
    ASSERT_TRUE(waitShown(4));
    m_view->browser().StepList(core::StepBack);
    EXPECT_EQ(m_view->pictures().selected(), 3);
    EXPECT_EQ(shown(), "");
    EXPECT_FALSE(now().standingIn());
    EXPECT_EQ(paintedMiddle(), QColor(Qt::black));

    m_gate.release(file(3));
    ASSERT_TRUE(waitShown(3));
    EXPECT_EQ(paintedMiddle(), m_colours[3]);
}

} // namespace
