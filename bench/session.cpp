#include "session.h"

#include "stats.h"

#include "app/form2.h"
#include "qt/qtbackend.h"
#include "core/environment.h"
#include "engine/firstpicture.h"
#include "imaging/backgroundpictureprovider.h"
#include "imaging/jpegscaledecode.h"
#include "imaging/picturedecode.h"
#include "qt/qtformwindow.h"
#include "qt/qtpicturebox.h"
#include "qt/windowsystemconnection.h"
#include "system/memorypages.h"
#include "settings/settingsfile.h"
#include "views/view.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

long long nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

double msBetween(long long from, long long to) { return double(to - from) / 1e6; }

void report(const char *name, double value) { std::printf("%s %.3f\n", name, value); }

long long peakRssKib()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// Sees every paint of the current slot of the current view. The paint is run
// inside the filter so that the time taken is the time the picture is on the
// window's surface, not the time the paint was asked for.
class ShowProbe : public QObject {
public:
    explicit ShowProbe(app::Form2 &form2) : m_form2(form2) {}

    std::function<void(const std::string &file, long long at)> onShown;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || m_inside)
            return false;
        qt::QtPictureBox *box = currentBox();
        if (!box || box->widget() != watched)
            return false;
        m_inside = true;
        watched->event(event);
        m_inside = false;
        const std::string file = box->shownFile();
        if (!file.empty() && onShown)
            onShown(file, nowNs());
        return true;
    }

    qt::QtPictureBox *currentBox() const
    {
        views::View *view = m_form2.currentView();
        if (!view || !view->state().NowPic)
            return nullptr;
        return dynamic_cast<qt::QtPictureBox *>(view->state().NowPic);
    }

private:
    app::Form2 &m_form2;
    bool m_inside = false;
};

class Session {
public:
    // firstFile: the picture whose first showing is timed; "" the selection's.
    Session(app::Form2 &form2, ShowProbe &probe, SessionKind kind, core::Environment &env, std::string firstFile)
        : m_form2(form2), m_probe(probe), m_kind(kind), m_env(env), m_firstFile(std::move(firstFile))
    {
        m_probe.onShown = [this](const std::string &file, long long at) { shown(file, at); };
    }

    void run()
    {
        if (m_kind == SessionKind::StepThrough) {
            std::printf("entries %d\n", list().count());
            stepThrough();
            std::printf("entries_reached %d\n", index() + 1);
            std::printf("peak_rss_kib %lld\n", peakRssKib());
            finish(0);
        }
        if (!waitFor([this] { return m_firstShownAt != 0; }, 30000)) {
            std::printf("error first image never shown\n");
            finish(1);
        }
        std::printf("first_image_at_ns %lld\n", m_firstShownAt);
        if (m_kind == SessionKind::FirstImage || m_kind == SessionKind::OpenImage) {
            // Ends as the user's exit does, which keeps the picture for the next start.
            m_form2.exitProgram();
            finish(0);
        }
        reportDecoderScale();
        std::printf("entries %d\n", list().count());
        jumps();
        prefetchedSteps();
        closedLoop();
        keysEvery50ms();
        std::printf("peak_rss_kib %lld\n", peakRssKib());
        reportDecodes();
        lookCloser();
        std::printf("zoom_peak_rss_kib %lld\n", peakRssKib());
        finish(0);
    }

private:
    views::View &view() { return *m_form2.currentView(); }
    const engine::PictureList &list() { return view().pictures(); }
    int index() { return list().selected(); }
    std::string fileAt(int i) { return view().browser().fullName(list().name(i)); }
    std::string slotFile(core::PictureBox *box) { return box ? box->shownFile() : std::string(); }

    void shown(const std::string &file, long long at)
    {
        if (m_firstShownAt == 0 && (m_firstFile.empty() ? index() >= 0 && file == fileAt(index()) : file == m_firstFile))
            m_firstShownAt = at;
        if (m_recordShows)
            m_shows.push_back({at, file, fileAt(index())});
        if (m_onShown)
            m_onShown(file, at);
    }

    bool waitFor(const std::function<bool()> &done, int timeoutMs)
    {
        if (done())
            return true;
        QEventLoop loop;
        QTimer poll;
        poll.setInterval(5);
        const long long deadline = nowNs() + (long long)timeoutMs * 1000000;
        bool ok = false;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (done()) {
                ok = true;
                loop.quit();
            } else if (nowNs() > deadline) {
                loop.quit();
            }
        });
        poll.start();
        loop.exec();
        return ok;
    }

    void settle(int ms)
    {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }

    // The selection and both neighbours are on their slots, and the program had
    // a moment with nothing asked of it, as a user looking at a picture gives it.
    void waitIdle()
    {
        const bool ok = waitFor([this] {
            const int i = index();
            const engine::ViewState &s = view().state();
            return slotFile(s.NowPic) == fileAt(i)
                && (i <= 0 || slotFile(s.PrevPic) == fileAt(i - 1))
                && (i >= list().count() - 1 || slotFile(s.NextPic) == fileAt(i + 1));
        }, 30000);
        if (!ok) {
            std::printf("error the slots never filled\n");
            finish(1);
        }
        settle(400);
    }

    QWidget *keyTarget()
    {
        auto *form = dynamic_cast<qt::QtFormWindow *>(&view().window());
        QWidget *window = form->widget();
        return window->focusWidget() ? window->focusWidget() : window;
    }

    static void postKey(QWidget *target, bool back)
    {
        postKey(target, Qt::Key_Space, " ", back ? Qt::ShiftModifier : Qt::NoModifier);
    }

    static void postKey(QWidget *target, Qt::Key key, const QString &text,
                        Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, mods, text));
        QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, mods, text));
    }

    // The picture on screen painted zoomed, from its pixels at full size.
    bool fullSizePainted()
    {
        const qt::QtPictureBox *box = m_probe.currentBox();
        return box && box->zoomed() && box->surfaceImage().size() == QSize(box->pictureWidth(), box->pictureHeight());
    }

    // Posts the input and waits for the paint it brings about; ms from the post to the
    // first paint for which done holds.
    double timedPaint(const std::function<void()> &post, const std::function<bool()> &done)
    {
        long long paintedAt = 0;
        m_onShown = [&](const std::string &, long long at) {
            if (paintedAt == 0 && done())
                paintedAt = at;
        };
        const long long posted = nowNs();
        post();
        waitFor([&] { return paintedAt != 0; }, 30000);
        m_onShown = nullptr;
        return paintedAt ? msBetween(posted, paintedAt) : -1.0;
    }

    void postMouse(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QWidget *surface = m_probe.currentBox()->widget();
        QCoreApplication::postEvent(surface, new QMouseEvent(type, at, surface->mapToGlobal(at), button, held,
                                                             Qt::NoModifier));
    }

    // Looking closer at the photos, beside the fitted steps above: 1 until the pixels at
    // full size are on screen (the fitted picture stands in meanwhile), panning by key at
    // 100 %, the loupe's first frame and its frames following the pointer, and stepping
    // with the zoom locked at 100 %.
    void lookCloser()
    {
        QWidget *target = keyTarget();
        std::vector<double> toFullSize, pans, loupeFirst, loupeFollow;
        for (int k = 0; k < 3; ++k) {
            jumpTo(k);
            toFullSize.push_back(timedPaint([&] { postKey(target, Qt::Key_1, "1"); }, [&] { return fullSizePainted(); }));
            settle(200);
            for (int p = 0; p < 10; ++p) {
                const Qt::Key arrow = p < 5 ? Qt::Key_Right : Qt::Key_Down;
                pans.push_back(timedPaint([&] { postKey(target, arrow, QString()); }, [] { return true; }));
            }
            postKey(target, Qt::Key_0, "0");
            waitIdle();
            // The loupe, from the fit, at the middle of the picture.
            const QPointF middle = QRectF(m_probe.currentBox()->widget()->rect()).center();
            loupeFirst.push_back(timedPaint([&] { postMouse(QEvent::MouseButtonPress, middle, Qt::MiddleButton, Qt::MiddleButton); },
                                            [&] { return fullSizePainted(); }));
            for (int m = 1; m <= 10; ++m) {
                const QPointF to = middle + QPointF(8 * m, 4 * m);
                loupeFollow.push_back(timedPaint([&] { postMouse(QEvent::MouseMove, to, Qt::NoButton, Qt::MiddleButton); },
                                                 [] { return true; }));
            }
            postMouse(QEvent::MouseButtonRelease, middle, Qt::MiddleButton, Qt::NoButton);
            waitIdle();
        }
        report("zoom_100_ms", median(toFullSize));
        report("zoom_pan_frame_ms", median(pans));
        report("zoom_pan_frame_worst_ms", *std::max_element(pans.begin(), pans.end()));
        report("loupe_first_ms", median(loupeFirst));
        report("loupe_follow_frame_ms", median(loupeFollow));
        report("loupe_follow_frame_worst_ms", *std::max_element(loupeFollow.begin(), loupeFollow.end()));
        lockedSteps(target);
    }

    // Locked at 100 %, the next key as soon as the next photo's pixels at full size show.
    void lockedSteps(QWidget *target)
    {
        jumpTo(0);
        timedPaint([&] { postKey(target, Qt::Key_1, "1"); }, [&] { return fullSizePainted(); });
        postKey(target, Qt::Key_L, "l");
        settle(100);
        const int last = list().count() - 1;
        const long long start = nowNs();
        for (int i = 1; i <= last; ++i) {
            const std::string want = fileAt(i);
            timedPaint([&] { postKey(target, false); },
                       [&] { return slotFile(view().state().NowPic) == want && fullSizePainted(); });
        }
        report("locked_steps_per_s", last / (msBetween(start, nowNs()) / 1000.0));
        postKey(target, Qt::Key_L, "l");
        postKey(target, Qt::Key_0, "0");
        settle(100);
    }

    void jumpTo(int i)
    {
        // As a left click on the list's entry does it.
        view().pictures().select(i);
        view().Lapper(core::Para::Redisplay);
        waitIdle();
    }

    // Jumps as a click in the list makes them, each to a picture neither shown nor read
    // ahead yet, so that it is decoded while the view waits: jump to painted picture.
    void jumps()
    {
        waitIdle();
        std::vector<double> latencies;
        for (const int i : {list().count() - 1, list().count() / 2 - 1, list().count() * 3 / 4 - 1, 2}) {
            const std::string want = fileAt(i);
            long long shownAt = 0;
            m_onShown = [&](const std::string &file, long long at) {
                if (file == want && shownAt == 0)
                    shownAt = at;
            };
            const long long clicked = nowNs();
            view().pictures().select(i);
            view().Lapper(core::Para::Redisplay);
            waitFor([&] { return shownAt != 0; }, 30000);
            m_onShown = nullptr;
            latencies.push_back(msBetween(clicked, shownAt));
            waitIdle();
        }
        report("jump_ms", median(latencies));
    }

    // A step to a neighbour that is already decoded: key press to painted picture.
    void prefetchedSteps()
    {
        jumpTo(0);
        std::vector<double> latencies;
        for (int k = 0; k < 6 && index() < list().count() - 1; ++k) {
            const std::string want = fileAt(index() + 1);
            long long shownAt = 0;
            m_onShown = [&](const std::string &file, long long at) {
                if (file == want && shownAt == 0)
                    shownAt = at;
            };
            const long long pressed = nowNs();
            postKey(keyTarget(), false);
            waitFor([&] { return shownAt != 0; }, 30000);
            m_onShown = nullptr;
            latencies.push_back(msBetween(pressed, shownAt));
            waitIdle();
        }
        report("prefetched_step_ms", median(latencies));
    }

    // The next key as soon as the picture shows, through the whole folder.
    double closedLoopPass(bool back)
    {
        const int last = back ? 0 : list().count() - 1;
        const int steps = std::abs(last - index());
        int want = index() + (back ? -1 : 1);
        long long endAt = 0;
        QWidget *target = keyTarget();
        m_onShown = [&](const std::string &file, long long at) {
            if (endAt != 0 || file != fileAt(want))
                return;
            if (want == last) {
                endAt = at;
                return;
            }
            want += back ? -1 : 1;
            postKey(target, back);
        };
        const long long start = nowNs();
        postKey(target, back);
        waitFor([&] { return endAt != 0; }, 60000);
        m_onShown = nullptr;
        return endAt ? steps / (msBetween(start, endAt) / 1000.0) : 0.0;
    }

    void closedLoop()
    {
        std::vector<double> forward, back;
        for (int pass = 0; pass < 3; ++pass) {
            jumpTo(0);
            forward.push_back(closedLoopPass(false));
            waitIdle();
            back.push_back(closedLoopPass(true));
        }
        report("closed_loop_forward_per_s", median(forward));
        report("closed_loop_back_per_s", median(back));
    }

    // Keys that arrive on their own schedule, whatever the program is doing.
    void keysEvery50ms()
    {
        jumpTo(0);
        const int keys = list().count() - 1;
        QWidget *target = keyTarget();
        m_shows.clear();
        m_recordShows = true;
        // The keys arrive as a keyboard's do: on a file the event loop watches, a
        // byte each, made into key events on the window's own thread.
        int keyPipe[2];
        if (pipe(keyPipe) != 0) {
            std::printf("error no pipe for the keys\n");
            finish(1);
        }
        QSocketNotifier arrivals(keyPipe[0], QSocketNotifier::Read);
        QObject::connect(&arrivals, &QSocketNotifier::activated, [&] {
            char bytes[64];
            const ssize_t n = read(keyPipe[0], bytes, sizeof bytes);
            for (ssize_t i = 0; i < n; ++i)
                postKey(target, false);
        });
        const long long start = nowNs();
        std::atomic<long long> lastKeyAt = 0;
        std::thread sender([&] {
            for (int k = 0; k < keys; ++k) {
                std::this_thread::sleep_until(Clock::time_point(std::chrono::nanoseconds(start + k * 50000000LL)));
                const char key = 1;
                if (write(keyPipe[1], &key, 1) == 1)
                    lastKeyAt = nowNs();
            }
        });
        const std::string lastFile = fileAt(keys);
        waitFor([&] {
            return !m_shows.empty() && m_shows.back().file == lastFile && lastKeyAt != 0;
        }, 30000);
        sender.join();
        settle(300);
        close(keyPipe[0]);
        close(keyPipe[1]);
        m_recordShows = false;
        long long lastShownAt = 0;
        int stale = 0;
        for (const Show &s : m_shows) {
            if (s.file != s.selected)
                ++stale;
            if (s.file == lastFile && lastShownAt == 0 && s.at >= lastKeyAt)
                lastShownAt = s.at;
        }
        std::printf("keys_sent %d\n", keys);
        std::printf("keys_counted %d\n", index());
        report("last_key_to_image_ms", lastShownAt ? msBetween(lastKeyAt, lastShownAt) : -1.0);
        std::printf("stale_shows %d\n", stale);
    }

    // The width the JPEG decoder's own scaling gives the picture on show, on the
    // way to the size the picture box keeps: what one decode at that scale costs
    // is the yardstick of the stepping.
    void reportDecoderScale()
    {
        qt::QtPictureBox *box = m_probe.currentBox();
        const imaging::PictureSource source = imaging::readPictureSource(fileAt(index()));
        if (!box || source.isNull())
            return;
        const QSize kept = box->surfaceImage().size();
        const QSize stored = imaging::turnedSize(kept, source.orientation);
        const QSize storedPicture = imaging::turnedSize(imaging::pictureSize(source), source.orientation);
        std::printf("decoder_width %d\n", imaging::jpegDecoderSize(storedPicture, stored).width());
    }

    // Every entry in turn, as a user who looks at each picture until it shows, or for
    // a while when it never does: what decoding a folder of any files costs.
    void stepThrough()
    {
        for (int i = 0; i < list().count(); ++i) {
            if (i > 0)
                postKey(keyTarget(), false);   // wherever the focus went meanwhile
            waitFor([&] { return index() == i && slotFile(view().state().NowPic) == fileAt(i); }, 2000);
        }
        settle(1000);
    }

    // What the decoding did over the whole run, where decoding runs in the background.
    void reportDecodes()
    {
        const auto *provider = dynamic_cast<const imaging::BackgroundPictureProvider *>(
            &static_cast<const qt::QtBackend &>(m_env.backend()).pictureProvider());
        if (!provider)
            return;
        const auto counts = provider->counts();
        std::printf("decodes_started %d\n", counts.decodesStarted);
        std::printf("decodes_cancelled %d\n", counts.decodesCancelled);
        std::printf("requests_dropped %d\n", counts.requestsDropped);
        std::printf("cache_hits %d\n", counts.cacheHits);
    }

    [[noreturn]] void finish(int code)
    {
        std::fflush(stdout);
        std::_Exit(code);
    }

    struct Show {
        long long at;
        std::string file;
        std::string selected;
    };

    app::Form2 &m_form2;
    ShowProbe &m_probe;
    SessionKind m_kind;
    core::Environment &m_env;
    const std::string m_firstFile;
    long long m_firstShownAt = 0;
    std::function<void(const std::string &, long long)> m_onShown;
    bool m_recordShows = false;
    std::vector<Show> m_shows;
};

} // namespace

int runSession(int argc, char **argv, SessionKind kind)
{
    // The same start as the program's own main, with the moments it passes.
    const long long entered = nowNs();
    os::useOneHeap();
    std::optional<std::string> opened;
    if (kind == SessionKind::OpenImage && argc >= 4)
        opened = argv[3];
    int qtArgc = 1;
    const std::unique_ptr<QApplication> application = qt::connectToWindowSystem(qtArgc, argv);
    QApplication &app = *application;
    app.setQuitOnLastWindowClosed(false);
    const settings::SettingsFile settingsFile = settings::SettingsFile::inWorkingDirectory();
    core::Environment env = qt::systemEnvironment([&settingsFile, &opened](const std::string &programFolder,
                                                                    const core::FileSystem &files) {
        return engine::firstPicture(settingsFile, programFolder, files, opened, core::FormatChoice::Classic);
    });
    app::Form2 form2(env, settingsFile, [] {});
    const long long ready = nowNs();

    ShowProbe probe(form2);
    app.installEventFilter(&probe);
    Session session(form2, probe, kind, env, opened.value_or(std::string()));
    form2.start();
    if (opened) {
        if (!form2.openPath(*opened)) {
            std::printf("error %s was not opened\n", opened->c_str());
            return 1;
        }
        std::printf("opened 1\n");
    }
    const long long started = nowNs();
    std::printf("main_entered_at_ns %lld\n", entered);
    std::printf("app_ready_at_ns %lld\n", ready);
    std::printf("start_returned_at_ns %lld\n", started);
    QTimer::singleShot(0, [&session] { session.run(); });
    return app.exec();
}

} // namespace bench
