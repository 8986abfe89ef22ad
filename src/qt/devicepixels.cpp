/*
 * Converts between twips, whole device pixels and Qt's logical coordinates, which are device
 * pixels divided by the screen's pixel ratio. measureScreen scales the screen's logical geometry
 * by that ratio. For example, a 96 dots per inch screen at ratio 2 gives 1440 / 192 = 7.5 twips
 * per device pixel.
 */
#include "qt/devicepixels.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace qt {

namespace {

constexpr double TwipsPerInch = 1440.0;

} // namespace

core::ScreenMetrics measureScreen(const QScreen &screen)
{
    core::ScreenMetrics metrics;
    const double ratio = screen.devicePixelRatio() > 0 ? screen.devicePixelRatio() : 1.0;
    metrics.pixelRatio = ratio;
    metrics.leftPx = int(core::roundEven(screen.geometry().x() * ratio));
    metrics.topPx = int(core::roundEven(screen.geometry().y() * ratio));
    metrics.widthPx = int(core::roundEven(screen.geometry().width() * ratio));
    metrics.heightPx = int(core::roundEven(screen.geometry().height() * ratio));
    if (screen.logicalDotsPerInchX() > 0)
        metrics.tppX = TwipsPerInch / (screen.logicalDotsPerInchX() * ratio);
    if (screen.logicalDotsPerInchY() > 0)
        metrics.tppY = TwipsPerInch / (screen.logicalDotsPerInchY() * ratio);
    return metrics;
}

int devicePixels(double twips, double twipsPerPixel)
{
    const long long px = core::roundEven(twips / twipsPerPixel);
    // Clamping keeps a huge twips figure within what a widget accepts, instead of overflowing int.
    return int(std::clamp(px, -(long long)QWIDGETSIZE_MAX, (long long)QWIDGETSIZE_MAX));
}

QRect deviceRect(double left, double top, double width, double height, const core::ScreenMetrics &screen)
{
    // A negative width or height becomes an empty rectangle.
    return QRect(devicePixels(left, screen.tppX), devicePixels(top, screen.tppY),
                 std::max(0, devicePixels(width, screen.tppX)), std::max(0, devicePixels(height, screen.tppY)));
}

QRect logicalRect(const QRect &device, double pixelRatio)
{
    // Each edge is rounded, not the size, so rectangles that touch in device pixels still touch.
    // At ratio 2, device x 3 and width 3 give left round(1.5) = 2 and right 3, so width 1.
    const auto logical = [pixelRatio](long long px) { return int(core::roundEven(double(px) / pixelRatio)); };
    const int left = logical(device.x()), top = logical(device.y());
    const int right = logical((long long)device.x() + device.width());
    const int bottom = logical((long long)device.y() + device.height());
    return QRect(left, top, right - left, bottom - top);
}

QRect coveringLogicalRect(const QRect &device, double pixelRatio)
{
    // The same rectangle here gives floor(1.5) = 1 and ceil(3) = 3, so width 2. The long long sums
    // cannot overflow int.
    const int left = int(std::floor(device.x() / pixelRatio)), top = int(std::floor(device.y() / pixelRatio));
    const int right = int(std::ceil(((long long)device.x() + device.width()) / pixelRatio));
    const int bottom = int(std::ceil(((long long)device.y() + device.height()) / pixelRatio));
    return QRect(left, top, right - left, bottom - top);
}

double toTwips(double logical, double twipsPerPixel, double pixelRatio)
{
    return logical * pixelRatio * twipsPerPixel;
}

} // namespace qt
