// Measures the viewer on a generated workload: start-up, stepping and memory,
// with djpeg on the same file as the yardstick. Run it under a real X server:
//   xvfb-run -a -s "-screen 0 1920x1080x24" pitorika_bench [--runs N] [--workload DIR]
// or, for the memory that stepping through any folder costs (the generated hostile
// files: broken, cut and bomb pictures), [--hostile | --folder DIR]; the formats decoded
// in the helper process, through it and in this process, [--formats].
// The measured runs are child processes of this one, each a fresh program start.
#include "session.h"
#include "helperformats.h"
#include "splitdecode.h"
#include "stats.h"
#include "trashdelete.h"
#include "workload.h"

#include "imaging/jpegscaledecode.h"
#include "imaging/keptpicture.h"
#include "settings/inivalues.h"
#include "settings/settingsfile.h"
#include "core/texts.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

using Figures = QMap<QString, QList<double>>;

long long nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A working folder whose settings file opens the full-screen view on one picture, in
// mode B unless told otherwise.
bool writeSettings(const QString &workDir, const QString &folder, const QString &image,
                   core::DisplayMode hyouziMode = core::DisplayMode::B)
{
    settings::SettingsFile file((workDir + "/" + texts::SettingsFileName).toStdString());
    settings::IniValues v;
    v.visibleForm = core::FormId::FullScreen;
    v.hyouziMode = hyouziMode;
    v.path = folder.toStdString();
    v.selectedImage = image.toStdString();
    return file.write(v);
}

// A session bus for the children when the run has none, as a desktop has one: without
// it, each start's bus library forks to try launching one, and every page the start
// had written then faults again on its next write.
class SessionBus {
public:
    SessionBus()
    {
        if (qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"))
            return;
        m_daemon.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
        QByteArray address;
        if (m_daemon.waitForStarted() && m_daemon.waitForReadyRead(5000))
            address = m_daemon.readLine().trimmed();
        if (address.isEmpty()) {
            std::fprintf(stderr, "no session bus: starts include the bus library's attempt to launch one\n");
            return;
        }
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    }

    ~SessionBus()
    {
        if (m_daemon.state() == QProcess::NotRunning)
            return;
        m_daemon.terminate();
        m_daemon.waitForFinished(5000);
    }

private:
    QProcess m_daemon;
};

// One fresh start of a measuring program in a child process; adds its figures,
// named with the prefix.
bool runChild(const QString &program, const QString &mode, const QString &prefix, const QString &workDir,
              Figures &figures, const QStringList &more = {})
{
    // Let the X server finish with the previous run's window before the clock starts.
    QThread::msleep(300);
    QProcess child;
    child.setWorkingDirectory(workDir);
    // Each working folder keeps its own cached files, the picture kept at exit among them.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CACHE_HOME", workDir + "/cache");
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const long long startedAt = nowNs();
    child.start(program, QStringList{"--child", mode} + more);
    if (!child.waitForFinished(300000) || child.exitCode() != 0) {
        std::fprintf(stderr, "a %s run of %s failed: %s\n", qPrintable(mode), qPrintable(program),
                     child.readAllStandardOutput().constData());
        return false;
    }
    for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.trimmed().split(' ');
        if (parts.size() != 2)
            continue;
        const QString name = prefix + QString::fromUtf8(parts[0]);
        if (name.endsWith("_at_ns"))
            figures[name.chopped(6) + "_s"] << double(parts[1].toLongLong() - startedAt) / 1e9;
        else
            figures[name] << parts[1].toDouble();
    }
    return true;
}

// The next start in the working folder finds no picture kept by the last one.
void forgetKeptPicture(const QString &workDir)
{
    const std::string folder = (workDir + "/cache/").toStdString() + texts::CommandName;
    QFile::remove(QString::fromStdString(imaging::keptFile(folder)));
}

// Wall time of one run of a command, process start included, in ms.
double timeCommand(const QString &program, const QStringList &args)
{
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    const long long from = nowNs();
    p.start(program, args);
    p.waitForFinished(60000);
    return double(nowNs() - from) / 1e6;
}

double med(const Figures &f, const QString &name)
{
    const QList<double> values = f.value(name);
    return bench::median(std::vector<double>(values.begin(), values.end()));
}

double worst(const Figures &f, const QString &name)
{
    const QList<double> values = f.value(name);
    return values.isEmpty() ? std::nan("") : *std::max_element(values.begin(), values.end());
}

struct Row {
    const char *label;
    const char *figure;
    const char *unit;
    const char *goal;
    int decimals;
    double scale = 1.0;
    bool worstRun = false;
};

const Row viewerRows[] = {
    {"first image after start, decoded", "first_image_s", "s", "<= 0.12", 3},
    {"first image after start, kept at the last exit", "kept_first_image_s", "s", "<= 0.12", 3},
    {"first image after start, given another picture to open", "open_first_image_s", "s", "", 3},
    {"prefetched step, key to painted picture", "prefetched_step_ms", "ms", "<= 17", 1},
    {"jump to a picture not read ahead, to painted", "jump_ms", "ms", "", 1},
    {"closed loop forward", "closed_loop_forward_per_s", "images/s", ">= 90% of limit", 1},
    {"closed loop back", "closed_loop_back_per_s", "images/s", "", 1},
    {"keys every 50 ms: keys sent", "keys_sent", "", "", 0},
    {"keys every 50 ms: keys counted", "keys_counted", "", "all", 0},
    {"keys every 50 ms: last key to last picture", "last_key_to_image_ms", "ms", "<= 1 decode", 1},
    {"keys every 50 ms: stale pictures shown (worst run)", "stale_shows", "", "0", 0, 1.0, true},
    {"peak resident memory while stepping", "peak_rss_kib", "MiB", "<= 90 (1080p)", 1, 1.0 / 1024},
    {"1: key to the pixels at full size on screen", "zoom_100_ms", "ms", "< 150", 1},
    {"panning at 100 % by key: key to frame", "zoom_pan_frame_ms", "ms", "< 16", 1},
    {"  the slowest frame", "zoom_pan_frame_worst_ms", "ms", "< 16", 1},
    {"loupe: press to the first frame at 100 %", "loupe_first_ms", "ms", "< 150", 1},
    {"loupe: pointer move to frame", "loupe_follow_frame_ms", "ms", "< 16", 1},
    {"  the slowest frame", "loupe_follow_frame_worst_ms", "ms", "< 16", 1},
    {"steps locked at 100 %, to the pixels at full size", "locked_steps_per_s", "images/s", ">= 8", 1},
    {"peak resident memory after zooming", "zoom_peak_rss_kib", "MiB", "", 1, 1.0 / 1024},
    {"many-file folder: first image after start", "many_first_image_s", "s", "<= 0.10", 3},
    {"huge folder: first image after start", "huge_first_image_s", "s", "<= 0.30", 3},
    {"photos, start-up: main entered", "main_entered_s", "s", "", 3},
    {"photos, start-up: application object built", "app_ready_s", "s", "", 3},
    {"photos, start-up: start-up routine returned", "start_returned_s", "s", "", 3},
    {"many files, start-up: main entered", "many_main_entered_s", "s", "", 3},
    {"many files, start-up: application object built", "many_app_ready_s", "s", "", 3},
    {"many files, start-up: start-up routine returned", "many_start_returned_s", "s", "", 3},
    {"huge folder, start-up: start-up routine returned", "huge_start_returned_s", "s", "", 3},
    {"decodes started in one browsing run", "decodes_started", "", "", 0},
    {"  stopped while running", "decodes_cancelled", "", "", 0},
    {"  dropped before starting", "requests_dropped", "", "", 0},
    {"  answered from the cache", "cache_hits", "", "", 0},
};

void printValue(double value, int decimals)
{
    if (std::isnan(value))
        std::printf(" %10s", "-");
    else
        std::printf(" %10.*f", decimals, value);
}

// Fresh starts in the full-screen view, mode C, each stepping once through the folder;
// the worst peak of resident memory. The figure that holds whatever the files claim.
int stepThrough(const QStringList &programs, const QString &folder, int runs, const QString &goal)
{
    QTemporaryDir work;
    if (!writeSettings(work.path(), folder, QString(), core::DisplayMode::C)) {
        std::fprintf(stderr, "cannot write the settings file\n");
        return 1;
    }
    std::vector<Figures> figures(std::size_t(programs.size()));
    for (int r = 0; r < runs; ++r) {
        for (qsizetype p = 0; p < programs.size(); ++p) {
            if (!runChild(programs[p], "step", "", work.path(), figures[std::size_t(p)]))
                return 1;
        }
        std::fprintf(stderr, "round %d of %d done\n", r + 1, runs);
    }
    std::printf("Stepping once through %s (%.0f entries), full-screen view, display mode C; %d fresh starts\n",
                qPrintable(folder), med(figures.front(), "entries"), runs);
    for (qsizetype p = 0; p < programs.size(); ++p) {
        const Figures &f = figures[std::size_t(p)];
        const QList<double> reached = f.value("entries_reached");
        std::printf("  program %lld: %s\n", (long long)p + 1, qPrintable(programs[p]));
        std::printf("    %-48s %10.0f\n", "entries reached (fewest in a run)",
                    reached.isEmpty() ? std::nan("") : *std::min_element(reached.begin(), reached.end()));
        std::printf("    %-48s %10.1f   MiB      %s\n", "peak resident memory (worst run)",
                    worst(f, "peak_rss_kib") / 1024, qPrintable(goal));
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0) {
        const bench::SessionKind kind = std::strcmp(argv[2], "browse") == 0 ? bench::SessionKind::Browse
                                        : std::strcmp(argv[2], "step") == 0 ? bench::SessionKind::StepThrough
                                        : std::strcmp(argv[2], "open") == 0 && argc >= 4
                                            ? bench::SessionKind::OpenImage
                                            : bench::SessionKind::FirstImage;
        return bench::runSession(argc, argv, kind);
    }

    // Connected to the display for the whole run, as a desktop's programs are: Xvfb
    // resets itself whenever its last client leaves, and a child started on a server
    // still resetting is slower by tens of milliseconds, unevenly.
    QGuiApplication app(argc, argv);
    const SessionBus bus;
    int runs = 5;
    QString root = QDir::tempPath() + "/pitorika-bench";
    QStringList programs = {QCoreApplication::applicationFilePath()};
    QString folder;   // step once through this folder instead of the workload
    bool hostile = false, large = false, trash = false, formats = false, split = false;
    for (int i = 1; i < argc; ++i) {
        hostile = hostile || std::strcmp(argv[i], "--hostile") == 0;
        large = large || std::strcmp(argv[i], "--large") == 0;
        trash = trash || std::strcmp(argv[i], "--trash") == 0;
        formats = formats || std::strcmp(argv[i], "--formats") == 0;
        split = split || std::strcmp(argv[i], "--split") == 0;
    }
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--workload") == 0)
            root = QString::fromLocal8Bit(argv[++i]);
        else if (std::strcmp(argv[i], "--versus") == 0)
            programs << QString::fromLocal8Bit(argv[++i]);   // another build's pitorika_bench
        else if (std::strcmp(argv[i], "--folder") == 0)
            folder = QString::fromLocal8Bit(argv[++i]);
    }
    if (trash)
        return bench::benchTrashDelete(root, runs);
    if (formats)
        return bench::benchHelperFormats(root, runs);
    if (large) {
        QList<bench::LargePicture> pictures;
        if (!bench::prepareLargePictures(root, pictures))
            return 1;
        for (const bench::LargePicture &p : pictures) {
            std::printf("%s\n", qPrintable(p.label));
            const QString goal = p.goalMib > 0 ? QString("<= %1 at 1920 x 1080").arg(p.goalMib) : QString();
            if (const int failed = stepThrough(programs, p.folder, runs, goal))
                return failed;
        }
        return 0;
    }
    if (hostile) {
        folder = root + "/hostile";
        if (!bench::prepareHostileFolder(folder))
            return 1;
    }
    if (!folder.isEmpty())
        return stepThrough(programs, folder, runs, hostile ? "<= 256 at 1920 x 1080" : "");

    bench::Workload w;
    if (!bench::prepareWorkload(root, w))
        return 1;
    if (split) {
        QStringList photos;
        for (const QString &name : w.photoNames)
            photos << w.photos + "/" + name;
        return bench::benchSplitDecode(root, runs, photos);
    }
    QTemporaryDir work;
    const QString photosDir = work.path() + "/photos";
    const QString manyDir = work.path() + "/many";
    const QString hugeDir = work.path() + "/huge";
    const QString keptDir = work.path() + "/kept";
    const QString openDir = work.path() + "/open";
    if (!QDir().mkpath(photosDir) || !QDir().mkpath(manyDir) || !QDir().mkpath(hugeDir) || !QDir().mkpath(keptDir)
        || !QDir().mkpath(openDir)
        || !writeSettings(photosDir, w.photos, w.photoNames.first())
        || !writeSettings(keptDir, w.photos, w.photoNames.first())
        || !writeSettings(manyDir, w.many, w.manySelected)
        || !writeSettings(hugeDir, w.huge, w.hugeSelected)) {
        std::fprintf(stderr, "cannot write the settings files\n");
        return 1;
    }

    const QString djpeg = QStandardPaths::findExecutable("djpeg");
    const QString reference = w.photos + "/" + w.photoNames.first();
    Figures yardstick;
    std::vector<Figures> figures(std::size_t(programs.size()));
    // Side by side: each round runs the reference and every program once, in turn,
    // so that a noisy spell of the machine falls on all of them alike.
    for (int r = 0; r < runs; ++r) {
        if (!djpeg.isEmpty()) {
            yardstick["djpeg_quarter_ms"] << timeCommand(djpeg, {"-scale", "1/4", "-outfile", "/dev/null", reference});
            yardstick["djpeg_full_ms"] << timeCommand(djpeg, {"-outfile", "/dev/null", reference});
        }
        for (qsizetype p = 0; p < programs.size(); ++p) {
            Figures &f = figures[std::size_t(p)];
            // A start on the picture the last run there ended on, which kept it; before the
            // first round, one unmeasured run ends on it.
            Figures unmeasured;
            if ((r == 0 && !runChild(programs[p], "first", "", keptDir, unmeasured))
                || !runChild(programs[p], "first", "kept_", keptDir, f))
                return 1;
            // The other starts decode their first picture.
            for (const QString &dir : {photosDir, manyDir, hugeDir})
                forgetKeptPicture(dir);
            // Given a picture to open, as a file manager starts the viewer: the
            // remembered one is another. Builds that know no such start report nothing.
            Figures opening;
            if (!writeSettings(openDir, w.photos, w.photoNames.first()))
                return 1;
            forgetKeptPicture(openDir);
            if (!runChild(programs[p], "open", "open_", openDir, opening, {w.photos + "/" + w.photoNames.last()}))
                return 1;
            if (opening.contains("open_opened"))
                f["open_first_image_s"] << opening.value("open_first_image_s");
            if (!runChild(programs[p], "browse", "", photosDir, f)
                || !runChild(programs[p], "first", "many_", manyDir, f)
                || !runChild(programs[p], "first", "huge_", hugeDir, f))
                return 1;
        }
        // One decode at the decoder's scale the picture box used, as this build
        // reports it: in this process, the system's JPEG library and nothing more.
        const QList<double> widths = figures.front().value("decoder_width");
        // The first of a round warms the file cache and the library; the rest count.
        for (int i = 0; i < 4 && !widths.isEmpty(); ++i) {
            const QSize atLeast(int(widths.first()), 1);
            const long long from = nowNs();
            const imaging::DecoderScaledJpeg one =
                imaging::decodeJpegAtDecoderScale(reference.toStdString(), atLeast, nullptr);
            if (i == 0)
                continue;
            yardstick["decoder_scale_ms"] << double(nowNs() - from) / 1e6;
            yardstick["decoder_scale_width"] << one.image.width();
        }
        std::fprintf(stderr, "round %d of %d done\n", r + 1, runs);
    }

    qint64 minBytes = w.photoBytes.first(), maxBytes = minBytes;
    for (qint64 b : w.photoBytes) {
        minBytes = std::min(minBytes, b);
        maxBytes = std::max(maxBytes, b);
    }
    std::printf("Workload (%s)\n", qPrintable(w.root));
    std::printf("  %lld JPEGs 6000 x 4000, photographic noise, %.1f-%.1f MB each, in %s\n",
                (long long)w.photoNames.size(), minBytes / 1e6, maxBytes / 1e6, qPrintable(w.photos));
    std::printf("  a folder of %d JPEGs (%s each), remembered entry %s\n", w.manyCount,
                qPrintable(w.manyPictureSize), qPrintable(w.manySelected));
    std::printf("  a folder of %d of the same, remembered entry %s\n", w.hugeCount, qPrintable(w.hugeSelected));
    std::printf("  full-screen view, display mode B (fit), first entry remembered; %d rounds of fresh starts, medians\n", runs);
    std::printf("Reference, process start included, on %s\n", qPrintable(w.photoNames.first()));
    std::printf("  %-50s", "djpeg -scale 1/4 (ms)");
    printValue(med(yardstick, "djpeg_quarter_ms"), 0);
    std::printf("\n  %-50s", "djpeg, full size (ms)");
    printValue(med(yardstick, "djpeg_full_ms"), 0);
    const double decoderScaleMs = med(yardstick, "decoder_scale_ms");
    const QString atScale = QString("one decode to %1 px wide, in this process (ms)")
                                .arg(med(yardstick, "decoder_scale_width"));
    std::printf("\n  %-50s", qPrintable(atScale));
    printValue(decoderScaleMs, 1);
    // Two cores, each decoding one picture at that scale after another.
    const double limit = 2000 / decoderScaleMs;
    std::printf("\n  %-50s", "two-core limit, 2 / one decode (images/s)");
    printValue(limit, 1);
    std::printf("\n");
    for (qsizetype p = 0; p < programs.size(); ++p)
        std::printf("Program %lld: %s\n", (long long)p + 1, qPrintable(programs[p]));

    std::printf("  %-50s", "");
    for (qsizetype p = 0; p < programs.size(); ++p)
        std::printf(" %10s", qPrintable(QString("program %1").arg(p + 1)));
    std::printf("   %-8s goal\n", "unit");
    for (const Row &row : viewerRows) {
        bool any = false;
        for (const Figures &f : figures)
            any = any || f.contains(row.figure);
        if (!any)
            continue;
        std::printf("  %-50s", row.label);
        for (const Figures &f : figures)
            printValue((row.worstRun ? worst(f, row.figure) : med(f, row.figure)) * row.scale, row.decimals);
        std::printf("   %-8s %s\n", row.unit, row.goal);
    }
    // The same figures against the yardstick, which carries over between machines
    // and quiet or busy spells better than the raw ones; the goals are converted
    // at the 66 ms the reference machine takes for the yardstick.
    const double quarter = med(yardstick, "djpeg_quarter_ms");
    std::printf("Against the yardstick (one djpeg -scale 1/4 run)\n");
    const auto ratioRow = [&](const char *label, const char *figure, double factor, const char *goal) {
        std::printf("  %-50s", label);
        for (const Figures &f : figures)
            printValue(med(f, figure) * factor, 2);
        std::printf("   %-8s %s\n", "runs", goal);
    };
    ratioRow("first image after start", "first_image_s", 1000 / quarter, "<= 3.03");
    ratioRow("many-file folder: first image after start", "many_first_image_s", 1000 / quarter, "<= 2.27");
    ratioRow("closed loop forward, images per run", "closed_loop_forward_per_s", quarter / 1000, ">= 1.39");
    ratioRow("closed loop back, images per run", "closed_loop_back_per_s", quarter / 1000, "");
    std::printf("Against the two-core limit\n");
    const auto limitRow = [&](const char *label, const char *figure) {
        std::printf("  %-50s", label);
        for (const Figures &f : figures)
            printValue(100 * med(f, figure) / limit, 0);
        std::printf("   %-8s %s\n", "%", ">= 90");
    };
    limitRow("closed loop forward", "closed_loop_forward_per_s");
    limitRow("closed loop back", "closed_loop_back_per_s");
    return 0;
}
