#include "imaging/backgroundpictureprovider.h"

#include "support/gateddecoder.h"
#include "support/imagefixtures.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using imaging::BackgroundPictureProvider;
using imaging::PictureRequest;
using imaging::ReadAheadContext;
using imaging::PictureSource;

namespace {

// One asker of pictures, as a picture box is one: it may stop wanting its
// answer, and may be on screen.
struct Asker {
    std::vector<QImage> answers;
    bool wants = true;
    bool shown = false;

    PictureRequest ask(const PictureSource &source, QSize size, ReadAheadContext context = {})
    {
        PictureRequest r;
        r.source = source;
        r.size = size;
        r.deliver = [this](const imaging::DecodedPicture &decoded) { answers.push_back(decoded.image); };
        r.wanted = [this] { return wants; };
        r.onScreen = [this] { return shown; };
        r.context = context;
        return r;
    }
};

class ProviderTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // A real picture file, so that headers and file stamps are there to read.
    PictureSource picture(const char *name, int w = 40, int h = 30)
    {
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(fixtures::writeImage(path, w, h, Qt::gray, "bmp"));
        PictureSource source = imaging::readPictureSource(path.toStdString());
        EXPECT_FALSE(source.isNull());
        return source;
    }

    BackgroundPictureProvider &provider(int workers = 2, long long budget = 1 << 20)
    {
        m_provider = std::make_unique<BackgroundPictureProvider>(workers, budget, m_gate.decoder());
        return *m_provider;
    }

    bool waitIdle() { return QTest::qWaitFor([this] { return m_provider->idle(); }, 5000); }

    // A slot's decode running, then the picture on screen asked for; the screen's
    // decode stays at the gate, the slot's goes on to where it pauses.
    void slotThenScreen(Asker &slot, const PictureSource &behind, Asker &shown, const PictureSource &now)
    {
        m_gate.hold(behind.file);
        m_gate.hold(now.file);
        BackgroundPictureProvider &p = provider(2);
        p.request(slot.ask(behind, QSize(20, 15)));
        ASSERT_TRUE(m_gate.waitStarted(behind.file));
        shown.shown = true;
        p.request(shown.ask(now, QSize(20, 15)));
        ASSERT_TRUE(m_gate.waitStarted(now.file));
        m_gate.release(behind.file);
    }

    QTemporaryDir m_dir;
    gated::GatedDecoder m_gate;
    std::unique_ptr<BackgroundPictureProvider> m_provider;
};

TEST_F(ProviderTest, DecodesOnAWorkerAndAnswersOnTheGuiThreadAtTheSizeAsked)
{
    const PictureSource a = picture("a.bmp");
    m_gate.colour(a.file, Qt::red);
    Asker asker;
    provider().request(asker.ask(a, QSize(20, 15)));
    EXPECT_TRUE(asker.answers.empty());   // not before the event loop runs
    ASSERT_TRUE(QTest::qWaitFor([&] { return !asker.answers.empty(); }, 5000));
    ASSERT_EQ(asker.answers.size(), 1u);
    EXPECT_EQ(asker.answers[0].size(), QSize(20, 15));
    EXPECT_EQ(asker.answers[0].pixelColor(5, 5), QColor(Qt::red));
    EXPECT_TRUE(m_gate.ranOnlyOff(QThread::currentThread()));
}

TEST_F(ProviderTest, FailedDecodeIsAnsweredWithNothing)
{
    const PictureSource a = picture("a.bmp");
    m_gate.fail(a.file);
    Asker asker;
    provider().request(asker.ask(a, QSize(20, 15)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !asker.answers.empty(); }, 5000));
    EXPECT_TRUE(asker.answers[0].isNull());
    // A failure is not kept: asking again tries again.
    m_provider->request(asker.ask(a, QSize(20, 15)));
    EXPECT_TRUE(waitIdle());
    EXPECT_EQ(m_gate.startedCount(a.file), 2);
}

TEST_F(ProviderTest, PictureOnScreenIsDecodedAloneBeforeAnythingElse)
{
    const PictureSource now = picture("now.bmp");
    const PictureSource next = picture("next.bmp");
    m_gate.holdAll();
    BackgroundPictureProvider &p = provider(2);
    Asker shown, hidden;
    shown.shown = true;
    p.request(shown.ask(now, QSize(20, 15)));
    p.request(hidden.ask(next, QSize(20, 15)));
    EXPECT_EQ(p.counts().decodesStarted, 1);   // a worker is free, yet the neighbour waits
    ASSERT_TRUE(m_gate.waitStarted(now.file));

    m_gate.release(now.file);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.answers.empty(); }, 5000));
    // Answered but not painted yet: the paint has the cores.
    QCoreApplication::processEvents();
    EXPECT_EQ(m_gate.startedCount(next.file), 0);
    p.painted();
    ASSERT_TRUE(m_gate.waitStarted(next.file));
    m_gate.releaseAll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !hidden.answers.empty(); }, 5000));
    EXPECT_FALSE(hidden.answers[0].isNull());
}

TEST_F(ProviderTest, BeforeTheFirstPaintAnyAnswerHoldsTheRestBackAsTheScreensDoes)
{
    // A start's boxes ask while their window is still hidden.
    const PictureSource first = picture("first.bmp");
    const PictureSource next = picture("next.bmp");
    const PictureSource later = picture("later.bmp");
    BackgroundPictureProvider &p = provider(2);
    Asker box, slot;
    p.request(box.ask(first, QSize(20, 15)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !box.answers.empty(); }, 5000));
    p.request(slot.ask(next, QSize(20, 15)));
    EXPECT_EQ(p.decoding(), 0);
    p.painted();
    EXPECT_EQ(p.decoding(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !slot.answers.empty(); }, 5000));

    // Once a picture is painted, an answer for a hidden box holds nothing back.
    p.request(slot.ask(later, QSize(20, 15)));
    EXPECT_EQ(p.decoding(), 1);
    EXPECT_TRUE(waitIdle());
}

TEST_F(ProviderTest, AnswerForAScreenThatIsNeverPaintedHoldsTheRestBackOnlyAWhile)
{
    // A covered or minimized window gets no paint: the neighbours start all the same.
    const PictureSource now = picture("now.bmp");
    const PictureSource next = picture("next.bmp");
    BackgroundPictureProvider &p = provider(2);
    Asker shown, hidden;
    shown.shown = true;
    p.request(shown.ask(now, QSize(20, 15)));
    p.request(hidden.ask(next, QSize(20, 15)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.answers.empty(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !hidden.answers.empty(); }, 5000));
}

TEST_F(ProviderTest, SlotLeftBehindGivesItsWorkerUpToThePictureOnScreen)
{
    const PictureSource behind1 = picture("behind1.bmp");
    const PictureSource behind2 = picture("behind2.bmp");
    const PictureSource now = picture("now.bmp");
    m_gate.holdAll();
    BackgroundPictureProvider &p = provider(2);
    Asker a, b, shown;
    p.request(a.ask(behind1, QSize(20, 15)));
    p.request(b.ask(behind2, QSize(20, 15)));
    ASSERT_TRUE(m_gate.waitStarted(behind1.file));
    ASSERT_TRUE(m_gate.waitStarted(behind2.file));

    shown.shown = true;
    p.request(shown.ask(now, QSize(20, 15)));
    ASSERT_TRUE(m_gate.waitStarted(now.file));
    EXPECT_EQ(p.counts().decodesCancelled, 1);
    m_gate.release(now.file);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.answers.empty(); }, 5000));

    // The slot that gave way still wants its picture: it gets it later.
    m_gate.releaseAll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return a.answers.size() == 1 && b.answers.size() == 1; }, 5000));
    EXPECT_FALSE(a.answers[0].isNull());
    EXPECT_FALSE(b.answers[0].isNull());
    EXPECT_EQ(m_gate.cancelled().size(), 1u);
}

TEST_F(ProviderTest, SlotLeftBehindPausesWhileThePictureOnScreenDecodesAndGoesOnAfterItsPaint)
{
    // On a busy machine the slot's decode would take a share of the cores from the
    // picture the user waits for; paused, it keeps what it decoded.
    const PictureSource behind = picture("behind.bmp");
    const PictureSource now = picture("now.bmp");
    Asker slot, shown;
    ASSERT_NO_FATAL_FAILURE(slotThenScreen(slot, behind, shown, now));
    BackgroundPictureProvider &p = *m_provider;
    QTest::qWait(50);
    EXPECT_TRUE(slot.answers.empty());
    m_gate.release(now.file);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.answers.empty(); }, 5000));
    QTest::qWait(20);
    EXPECT_TRUE(slot.answers.empty());   // the paint goes first

    p.painted();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !slot.answers.empty(); }, 5000));
    EXPECT_FALSE(slot.answers[0].isNull());
    EXPECT_EQ(m_gate.startedCount(behind.file), 1);   // went on, not again from the start
    EXPECT_EQ(p.counts().decodesCancelled, 0);
}

TEST_F(ProviderTest, PausedDecodeNobodyWantsAnyMoreStops)
{
    const PictureSource behind = picture("behind.bmp");
    const PictureSource now = picture("now.bmp");
    Asker slot, shown, other;
    ASSERT_NO_FATAL_FAILURE(slotThenScreen(slot, behind, shown, now));

    slot.wants = false;
    m_provider->request(other.ask(now, QSize(20, 15)));   // any request makes the provider look again
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_gate.cancelled().size() == 1; }, 5000));
    EXPECT_EQ(m_gate.cancelled()[0], behind.file);
    m_gate.release(now.file);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.answers.empty(); }, 5000));
    EXPECT_TRUE(slot.answers.empty());
}

TEST_F(ProviderTest, RequestNobodyWantsIsDroppedQueuedAndCancelledRunning)
{
    const PictureSource first = picture("first.bmp");
    const PictureSource second = picture("second.bmp");
    m_gate.holdAll();
    BackgroundPictureProvider &p = provider(1);
    Asker a, b;
    p.request(a.ask(first, QSize(20, 15)));
    p.request(b.ask(second, QSize(20, 15)));
    ASSERT_TRUE(m_gate.waitStarted(first.file));

    // Both boxes move on; the next request makes the provider notice.
    a.wants = false;
    b.wants = false;
    Asker c;
    const PictureSource third = picture("third.bmp");
    p.request(c.ask(third, QSize(20, 15)));
    EXPECT_EQ(p.counts().decodesCancelled, 1);
    EXPECT_EQ(p.counts().requestsDropped, 1);
    m_gate.releaseAll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !c.answers.empty(); }, 5000));
    EXPECT_TRUE(waitIdle());
    EXPECT_TRUE(a.answers.empty());
    EXPECT_TRUE(b.answers.empty());
    EXPECT_EQ(m_gate.startedCount(second.file), 0);
    EXPECT_EQ(m_gate.cancelled(), std::vector<std::string>{first.file});
}

TEST_F(ProviderTest, ReadAheadUsesTheSizeItsViewAskedForThatShapeAndIsAnsweredFromTheCache)
{
    const PictureSource shown = picture("1.bmp", 40, 30);
    const PictureSource sameShape = picture("2.bmp", 40, 30);
    const PictureSource otherShape = picture("3.bmp", 30, 40);
    const ReadAheadContext view = ReadAheadContext::make();
    BackgroundPictureProvider &p = provider(2);
    Asker asker;
    p.request(asker.ask(shown, QSize(20, 15), view));
    ASSERT_TRUE(waitIdle());

    p.readAhead(view, {sameShape.file, otherShape.file, m_dir.filePath("missing.bmp").toStdString(), ""});
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(m_gate.startedCount(sameShape.file), 1);
    EXPECT_EQ(m_gate.startedCount(otherShape.file), 0);   // no size known for that shape yet

    // The slot that asks for it gets it at once, without a second decode.
    Asker next;
    p.request(next.ask(sameShape, QSize(20, 15), view));
    ASSERT_EQ(next.answers.size(), 1u);
    EXPECT_EQ(next.answers[0].size(), QSize(20, 15));
    EXPECT_EQ(p.counts().cacheHits, 1);
    EXPECT_EQ(m_gate.startedCount(sameShape.file), 1);
}

TEST_F(ProviderTest, NewHintDropsWhatTheOldOneReadAhead)
{
    const PictureSource shown = picture("0.bmp");
    std::vector<PictureSource> ahead;
    for (const char *name : {"1.bmp", "2.bmp", "3.bmp", "4.bmp"})
        ahead.push_back(picture(name));
    const ReadAheadContext view = ReadAheadContext::make();
    BackgroundPictureProvider &p = provider(1);
    Asker asker;
    p.request(asker.ask(shown, QSize(20, 15), view));
    ASSERT_TRUE(waitIdle());

    m_gate.holdAll();
    p.readAhead(view, {ahead[0].file, ahead[1].file, ahead[2].file});
    ASSERT_TRUE(m_gate.waitStarted(ahead[0].file));
    p.readAhead(view, {ahead[3].file});   // the user went elsewhere
    EXPECT_EQ(p.counts().decodesCancelled, 1);
    EXPECT_EQ(p.counts().requestsDropped, 2);
    m_gate.releaseAll();
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(m_gate.startedCount(ahead[1].file), 0);
    EXPECT_EQ(m_gate.startedCount(ahead[2].file), 0);
    EXPECT_EQ(m_gate.startedCount(ahead[3].file), 1);
}

TEST_F(ProviderTest, ReadAheadWaitsForRoomInTheBudget)
{
    const PictureSource shown = picture("0.bmp");
    const PictureSource one = picture("1.bmp");
    const PictureSource two = picture("2.bmp");
    const ReadAheadContext view = ReadAheadContext::make();
    // Room for one picture of 20 x 15 in 32-bit pixels, not two.
    BackgroundPictureProvider &p = provider(2, 20 * 15 * 4 * 3 / 2);
    Asker asker;
    p.request(asker.ask(shown, QSize(20, 15), view));
    ASSERT_TRUE(waitIdle());
    asker.answers.clear();   // the box moved on: its picture is the cache's alone

    p.readAhead(view, {one.file, two.file});
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_gate.finished().size() == 2 && p.decoding() == 0; }, 5000));
    EXPECT_FALSE(p.idle());   // the second waits
    EXPECT_EQ(m_gate.startedCount(one.file), 1);
    EXPECT_EQ(m_gate.startedCount(two.file), 0);
    EXPECT_LE(p.cache().ownBytes(), p.cache().budget());

    // What waits for room holds up no slot.
    const PictureSource other = picture("other.bmp");
    Asker elsewhere;
    p.request(elsewhere.ask(other, QSize(20, 15), view));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !elsewhere.answers.empty(); }, 5000));
    elsewhere.answers.clear();

    // Once a slot holds the first one, the second has room.
    Asker slot;
    p.request(slot.ask(one, QSize(20, 15), view));
    ASSERT_EQ(slot.answers.size(), 1u);
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(m_gate.startedCount(two.file), 1);
}

TEST_F(ProviderTest, ChangedFileIsDecodedAnew)
{
    const PictureSource a = picture("a.bmp", 40, 30);
    BackgroundPictureProvider &p = provider();
    Asker asker;
    p.request(asker.ask(a, QSize(20, 15)));
    ASSERT_TRUE(waitIdle());
    // Another picture under the same name: longer, so its stamp differs. Its header, asked
    // for as a decoding box asks, is read anew and carries the new stamp.
    ASSERT_TRUE(fixtures::writeImage(QString::fromStdString(a.file), 40, 31, Qt::gray, "bmp"));
    const PictureSource changed = p.source(a.file);
    EXPECT_NE(changed.stamp, a.stamp);
    EXPECT_EQ(changed.height, 31);
    p.request(asker.ask(changed, QSize(20, 15)));
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(m_gate.startedCount(a.file), 2);
    EXPECT_EQ(p.counts().cacheHits, 0);
}

// The request is known by the stamp its header was read with: asking again does not look
// at the file, so even a file gone meanwhile is answered from the cache.
TEST_F(ProviderTest, RequestIsKnownByItsHeadersStamp)
{
    const PictureSource a = picture("a.bmp", 40, 30);
    BackgroundPictureProvider &p = provider();
    Asker asker;
    p.request(asker.ask(a, QSize(20, 15)));
    ASSERT_TRUE(waitIdle());
    ASSERT_TRUE(QFile::remove(QString::fromStdString(a.file)));
    p.request(asker.ask(a, QSize(20, 15)));
    ASSERT_TRUE(waitIdle());
    ASSERT_EQ(asker.answers.size(), 2u);
    EXPECT_FALSE(asker.answers.back().isNull());
    EXPECT_EQ(m_gate.startedCount(a.file), 1);
    EXPECT_EQ(p.counts().cacheHits, 1);
}

TEST_F(ProviderTest, DestroyedWhileDecodingAnswersNothing)
{
    const PictureSource a = picture("a.bmp");
    m_gate.holdAll();
    Asker asker;
    provider().request(asker.ask(a, QSize(20, 15)));
    ASSERT_TRUE(m_gate.waitStarted(a.file));
    m_provider.reset();   // stops the held decode and joins the worker
    QCoreApplication::processEvents();
    EXPECT_TRUE(asker.answers.empty());
    EXPECT_EQ(m_gate.cancelled(), std::vector<std::string>{a.file});
}

} // namespace
