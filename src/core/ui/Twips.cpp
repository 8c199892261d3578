#include "core/ui/Twips.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace corv::ui {

namespace {

constexpr double kTwipsPerInch = 1440.0;
constexpr double kDefaultTwipsPerPixel = 15.0;

QScreen* primary()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return nullptr;
    return QGuiApplication::primaryScreen();
}

double factor(double dpi)
{
    return dpi > 0 ? kTwipsPerInch / dpi : kDefaultTwipsPerPixel;
}

} // namespace

double twipsPerPixelX()
{
    QScreen* s = primary();
    return s ? factor(s->logicalDotsPerInchX()) : kDefaultTwipsPerPixel;
}

double twipsPerPixelY()
{
    QScreen* s = primary();
    return s ? factor(s->logicalDotsPerInchY()) : kDefaultTwipsPerPixel;
}

int twipsToPixels(double twips, double twipsPerPixel)
{
    // Halves go to the even pixel, as every rounding conversion of the run time does.
    return static_cast<int>(std::nearbyint(twips / twipsPerPixel));
}

double pixelsToTwips(double pixels, double twipsPerPixel)
{
    return pixels * twipsPerPixel;
}

int twipsToPixelsX(double twips) { return twipsToPixels(twips, twipsPerPixelX()); }
int twipsToPixelsY(double twips) { return twipsToPixels(twips, twipsPerPixelY()); }
double pixelsToTwipsX(double pixels) { return pixelsToTwips(pixels, twipsPerPixelX()); }
double pixelsToTwipsY(double pixels) { return pixelsToTwips(pixels, twipsPerPixelY()); }

QRect rectFromTwips(double left, double top, double width, double height)
{
    return QRect(twipsToPixelsX(left), twipsToPixelsY(top), twipsToPixelsX(width),
                 twipsToPixelsY(height));
}

} // namespace corv::ui
