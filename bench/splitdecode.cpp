/*
 * Times one JPEG decode at the decoder's scale with its entropy decoding on one thread against the
 * same decode split over two, on 6000 x 4000 noise pictures written once with cjpeg at three
 * qualities, plus one progressive picture. Each round runs every quality and scale both ways in
 * alternating order, collecting wall times, this thread's processor times and the decoder's split
 * report, then medians and a two-core estimate are printed. A second pass tries split starts from
 * 20% to 80% and counts the blocks before the second thread falls into step, then counts which
 * given photos the split takes unasked.
 */
#include "splitdecode.h"

#include "stats.h"
#include "imaging/jpegscaledecode.h"
#include "support/imagefixtures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace bench {

namespace {

constexpr int PhotoW = 6000;
constexpr int PhotoH = 4000;
constexpr int Qualities[] = {75, 90, 95};
constexpr int Scales[] = {1, 2, 8};   // M of M/8
// The denominator of M/8 in atScale; m = 8 asks for the stored size.
constexpr int FullScale = 8;

// A 4:2:0 JPEG of photographic noise without restart markers, written once: baseline,
// or progressive.
bool ensurePhoto(const QString &path, int quality, bool progressive = false)
{
    // An existing file is reused as it stands, so changing the quality or the progressive flag has
    // no effect until the file is deleted.
    if (QFileInfo::exists(path))
        return true;
    std::fprintf(stderr, "writing %s\n", qPrintable(path));
    const QString ppm = path + ".ppm";
    // cjpeg reads the noise picture from a temporary PPM written beside the target, after the
    // target's folder is made.
    if (!QDir().mkpath(QFileInfo(path).path()) || !fixtures::noisyImage(PhotoW, PhotoH, 5).save(ppm, "PPM"))
        return false;
    QProcess cjpeg;
    // "-sample 2x2" gives the 4:2:0 chroma subsampling; "-progressive" is prepended so that the
    // input file stays the last argument.
    QStringList options{"-quality", QString::number(quality), "-sample", "2x2", "-outfile", path, ppm};
    if (progressive)
        options.prepend("-progressive");
    cjpeg.start("cjpeg", options);
    // A timeout after 120 s or a nonzero exit counts as failure; the PPM is removed in every case.
    const bool written = cjpeg.waitForFinished(120000) && cjpeg.exitCode() == 0;
    QFile::remove(ppm);
    return written;
}

QSize atScale(int m)
{
    // Rounds up: m = 1 gives (6000 + 7) / 8 = 750 by (4000 + 7) / 8 = 500, and m = 2 gives 1500 x
    // 1000.
    return QSize((PhotoW * m + FullScale - 1) / FullScale, (PhotoH * m + FullScale - 1) / FullScale);
}

// This thread's processor time, in ms.
double threadMs()
{
    timespec t{};
    // CLOCK_THREAD_CPUTIME_ID counts only the calling thread, so the split's second thread is
    // missing from this figure and its time is taken from the report instead.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// One decode's time in ms; its report, and the processor time of this thread in it.
double timeDecode(const QString &path, int m, imaging::JpegSplit split, imaging::JpegSplitReport *report,
                  double *processorMs = nullptr)
{
    QElapsedTimer timer;
    const double from = threadMs();
    timer.start();
    const imaging::DecoderScaledJpeg out = imaging::decodeJpegAtDecoderScale(path.toStdString(), atScale(m), nullptr, split);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (processorMs)
        *processorMs = threadMs() - from;
    if (report)
        *report = out.split;
    // A failed decode gives -1, which then shows in the medians as a negative time.
    return out.image.isNull() ? -1 : ms;
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    // Nearest rank, rounded: with 5 values, p = 0.5 picks index 2 and p = 0.99 picks index
    // size_t(3.96 + 0.5) = 4, the largest; std::min keeps p = 1.0 in range. An empty list gives
    // -1, not the NaN that median gives.
    return values[std::min(values.size() - 1, std::size_t(p * double(values.size() - 1) + 0.5))];
}

} // namespace

int benchSplitDecode(const QString &root, int runs, const QStringList &photos)
{
    std::vector<QString> files;
    for (const int q : Qualities) {
        const QString path = root + QString("/split/q%1.jpg").arg(q);
        // Any picture that cannot be written ends the whole benchmark.
        if (!ensurePhoto(path, q)) {
            std::fprintf(stderr, "cannot write %s (cjpeg is needed)\n", qPrintable(path));
            return 1;
        }
        files.push_back(path);
    }
    // A picture the split does not take: what asking for it costs.
    const QString progressive = root + "/split/q90-progressive.jpg";
    if (!ensurePhoto(progressive, 90, true)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(progressive));
        return 1;
    }
    // The kept buffers' first faults and the file cache, before anything is timed.
    for (const QString &f : files)
        timeDecode(f, 2, {true, 0}, nullptr);
    timeDecode(progressive, 2, {}, nullptr);

    // reports keeps only the last round's report for each key, so the printed "split" and "sync
    // blocks" columns come from that round.
    std::map<std::pair<int, int>, std::vector<double>> plain, split;   // (quality, scale) -> ms
    std::map<std::pair<int, int>, imaging::JpegSplitReport> reports;
    // Processor times: the plain decode's, the split one's threads', the first until it took over.
    std::map<std::pair<int, int>, std::vector<double>> plainMs, secondMs, firstMs, firstAllMs;
    std::vector<double> progressivePlain, progressiveAllowed;
    for (int r = 0; r < runs; ++r) {
        // On even rounds the allowed decode goes first, on odd rounds the plain one.
        for (const bool allowed : {r % 2 == 0, r % 2 != 0})
            (allowed ? progressiveAllowed : progressivePlain).push_back(timeDecode(progressive, 2, {allowed, 0}, nullptr));
        for (std::size_t f = 0; f < files.size(); ++f) {
            for (const int m : Scales) {
                const std::pair<int, int> key(Qualities[f], m);
                // Alternating which goes first, so that neither always follows the other.
                const bool splitFirst = r % 2;
                // firstCpu is the split decode's processor time on this thread, from its start to
                // its end.
                double plainCpu = 0, firstCpu = 0;
                if (splitFirst)
                    split[key].push_back(timeDecode(files[f], m, {true, 0}, &reports[key], &firstCpu));
                plain[key].push_back(timeDecode(files[f], m, {}, nullptr, &plainCpu));
                if (!splitFirst)
                    split[key].push_back(timeDecode(files[f], m, {true, 0}, &reports[key], &firstCpu));
                plainMs[key].push_back(plainCpu);
                firstAllMs[key].push_back(firstCpu);
                // Read from the report that the split decode above has just filled for this round.
                secondMs[key].push_back(reports[key].secondThreadMs);
                firstMs[key].push_back(reports[key].firstPartMs);
            }
        }
        std::fprintf(stderr, "round %d of %d done\n", r + 1, runs);
    }

    std::printf("One decode of a 6000 x 4000 baseline 4:2:0 JPEG without restart markers, to the\n"
                "decoder's scale, in this process; %d interleaved rounds, medians. Processor times: the\n"
                "second thread's, and the first's until it took over (they balance at the share used); on two\n"
                "free cores the split takes the larger of them and the first's rest, against the plain one's\n", runs);
    std::printf("  %-8s %-6s %10s %10s %8s %6s %12s %22s %24s\n", "quality", "scale", "plain ms", "split ms", "ratio",
                "split", "sync blocks", "processor ms 2nd / 1st", "on two free cores: ratio");
    for (std::size_t f = 0; f < files.size(); ++f) {
        const qint64 bytes = QFileInfo(files[f]).size();
        for (const int m : Scales) {
            const std::pair<int, int> key(Qualities[f], m);
            const double p = median(plain[key]), s = median(split[key]);
            // Two free cores: the first thread waits for the second, if at all, then goes on.
            const double second = median(secondMs[key]), first = median(firstMs[key]);
            // The second thread's share and the first thread's share run at once, then the first
            // thread's remaining time is added: second 120, first part 100 and first-thread total
            // 180 give 120 + 80 = 200 ms, which is compared with the plain decode's processor
            // time.
            const double twoCores = std::max(second, first) + median(firstAllMs[key]) - first;
            std::printf("  q%-7d %d/8    %10.1f %10.1f %8.2f %6s %12lld %11.1f / %-8.1f %9.1f / %.1f = %.2f  (%.1f MB)\n",
                        Qualities[f], m, p, s, s / p, reports[key].taken ? "yes" : "no", reports[key].syncBlocks,
                        second, first, twoCores, median(plainMs[key]), twoCores / median(plainMs[key]),
                        double(bytes) / 1e6);
        }
    }

    std::printf("A progressive q90 one at 1/4, which the split leaves whole: %.1f ms asked plain, %.1f ms "
                "with the split allowed (%.2f)\n",
                median(progressivePlain), median(progressiveAllowed), median(progressiveAllowed) / median(progressivePlain));

    // Where the second thread falls into step, from starts all over the middle of the scans.
    std::vector<double> distances;
    int untaken = 0;
    for (const QString &f : files) {
        for (int percent = 20; percent <= 80; percent += 2) {
            imaging::JpegSplitReport report;
            // 31 starts for each of the three pictures, from 0.20 to 0.80 in steps of 0.02, at
            // scale 1/8.
            timeDecode(f, 1, {true, percent / 100.0}, &report);
            if (report.taken)
                distances.push_back(double(report.syncBlocks));
            else
                ++untaken;
        }
    }
    std::printf("Blocks the second thread decodes before it falls into step, %zu starts from 20%% to 80%%\n"
                "of the three scans: median %.0f, 99th percentile %.0f, largest %.0f; not in step: %d\n",
                distances.size(), percentile(distances, 0.5), percentile(distances, 0.99),
                percentile(distances, 1.0), untaken);

    int taken = 0;
    for (const QString &photo : photos) {
        imaging::JpegSplitReport report;
        timeDecode(photo, 2, {true, 0}, &report);
        // taken is a bool, so each photo adds 0 or 1.
        taken += report.taken;
    }
    std::printf("Photos of the workload split on their own at 1/4: %d of %lld\n", taken, (long long)photos.size());
    return 0;
}

} // namespace bench
