// Measures the viewer on a generated workload: start-up, stepping and memory,
// with djpeg on the same file as the yardstick. Run it under a real X server:
//   xvfb-run -a -s "-screen 0 1920x1080x24" pitorika_bench [--runs N] [--workload DIR]
// The measured runs are child processes of this one, each a fresh program start.
#include "session.h"
#include "stats.h"
#include "workload.h"

#include "settings/inivalues.h"
#include "settings/settingsfile.h"
#include "settings/texts.h"

#include <QCoreApplication>
#include <QDir>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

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

// A working folder whose settings file opens the full-screen view in mode B on one picture.
bool writeSettings(const QString &workDir, const QString &folder, const QString &image)
{
    settings::SettingsFile file((workDir + "/" + texts::SettingsFileName).toStdString());
    settings::IniValues v;
    v.visibleForm = 1;
    v.hyouziMode = 1;
    v.path = folder.toStdString();
    v.selectedImage = image.toStdString();
    return file.write(v);
}

// One fresh start of the program in a child process; adds its figures.
bool runChild(const QString &mode, const QString &workDir, Figures &figures)
{
    QProcess child;
    child.setWorkingDirectory(workDir);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const long long startedAt = nowNs();
    child.start(QCoreApplication::applicationFilePath(), {"--child", mode});
    if (!child.waitForFinished(300000) || child.exitCode() != 0) {
        std::fprintf(stderr, "a %s run failed: %s\n", qPrintable(mode), child.readAllStandardOutput().constData());
        return false;
    }
    for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.trimmed().split(' ');
        if (parts.size() != 2)
            continue;
        const QString name = QString::fromUtf8(parts[0]);
        if (name.endsWith("_at_ns"))
            figures[name.chopped(6) + "_s"] << double(parts[1].toLongLong() - startedAt) / 1e9;
        else
            figures[name] << parts[1].toDouble();
    }
    return true;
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

double med(const Figures &f, const char *name)
{
    const QList<double> values = f.value(name);
    return bench::median(std::vector<double>(values.begin(), values.end()));
}

void row(const char *what, double value, const char *unit, const char *goal, int decimals = 0)
{
    if (std::isnan(value))
        std::printf("  %-50s %10s %-8s %s\n", what, "-", unit, goal);
    else
        std::printf("  %-50s %10.*f %-8s %s\n", what, decimals, value, unit, goal);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0) {
        const bool browse = std::strcmp(argv[2], "browse") == 0;
        return bench::runSession(argc, argv, browse ? bench::SessionKind::Browse
                                                   : bench::SessionKind::FirstImage);
    }

    QCoreApplication app(argc, argv);
    int runs = 5;
    QString root = QDir::tempPath() + "/pitorika-bench";
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--workload") == 0)
            root = QString::fromLocal8Bit(argv[++i]);
    }

    bench::Workload w;
    if (!bench::prepareWorkload(root, w))
        return 1;
    QTemporaryDir work;
    const QString photosDir = work.path() + "/photos";
    const QString manyDir = work.path() + "/many";
    if (!QDir().mkpath(photosDir) || !QDir().mkpath(manyDir)
        || !writeSettings(photosDir, w.photos, w.photoNames.first())
        || !writeSettings(manyDir, w.many, w.manySelected)) {
        std::fprintf(stderr, "cannot write the settings files\n");
        return 1;
    }

    const QString djpeg = QStandardPaths::findExecutable("djpeg");
    const QString reference = w.photos + "/" + w.photoNames.first();
    Figures f;
    // Side by side: each round runs the reference and both program starts once.
    for (int r = 0; r < runs; ++r) {
        if (!djpeg.isEmpty()) {
            f["djpeg_quarter_ms"] << timeCommand(djpeg, {"-scale", "1/4", "-outfile", "/dev/null", reference});
            f["djpeg_full_ms"] << timeCommand(djpeg, {"-outfile", "/dev/null", reference});
        }
        if (!runChild("browse", photosDir, f) || !runChild("first", manyDir, f))
            return 1;
        for (const char *moment : {"first_image_s", "main_entered_s", "app_ready_s", "start_returned_s"})
            f[QString("many_") + moment] << f[moment].takeLast();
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
    std::printf("  full-screen view, display mode B (fit), first entry remembered; %d fresh starts, medians\n", runs);
    std::printf("Reference, process start included, on %s\n", qPrintable(w.photoNames.first()));
    row("djpeg -scale 1/4", med(f, "djpeg_quarter_ms"), "ms", "");
    row("djpeg (full size)", med(f, "djpeg_full_ms"), "ms", "");
    const double quarter = med(f, "djpeg_quarter_ms");
    std::printf("Viewer\n");
    const double first = med(f, "first_image_s");
    row("first image after start", first, "s", "<= 0.20", 3);
    row("  in djpeg -scale 1/4 runs", first * 1000 / quarter, "x", "", 2);
    row("prefetched step, key to painted picture", med(f, "prefetched_step_ms"), "ms", "<= 17", 1);
    row("closed loop forward", med(f, "closed_loop_forward_per_s"), "images/s", ">= 21", 1);
    row("closed loop back", med(f, "closed_loop_back_per_s"), "images/s", "", 1);
    row("keys every 50 ms: keys sent", med(f, "keys_sent"), "", "");
    row("keys every 50 ms: keys counted", med(f, "keys_counted"), "", "all");
    row("keys every 50 ms: last key to last picture", med(f, "last_key_to_image_ms"), "ms", "prompt", 1);
    row("keys every 50 ms: stale pictures shown (worst run)",
        f.value("stale_shows").isEmpty() ? std::nan("") : *std::max_element(f["stale_shows"].begin(), f["stale_shows"].end()),
        "", "0");
    row("peak resident memory while stepping", med(f, "peak_rss_kib") / 1024, "MiB", "<= 100", 1);
    const double many = med(f, "many_first_image_s");
    row("many-file folder: first image after start", many, "s", "<= 0.15", 3);
    std::printf("Start-up moments, after the process was started (photos / many files)\n");
    for (const char *moment : {"main_entered_s", "app_ready_s", "start_returned_s", "first_image_s"}) {
        std::printf("  %-50s %10.3f %10.3f s\n", moment, med(f, moment),
                    med(f, (QString("many_") + moment).toUtf8().constData()));
    }
    if (f.contains("decodes_started")) {
        std::printf("Decoding over one browsing run\n");
        row("decodes started", med(f, "decodes_started"), "", "");
        row("  stopped while running", med(f, "decodes_cancelled"), "", "");
        row("  dropped before starting", med(f, "requests_dropped"), "", "");
        row("answered from the cache", med(f, "cache_hits"), "", "");
    }
    return 0;
}
