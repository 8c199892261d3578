#pragma once
// Twips: the program's unit of window measures (1440 to the inch). At 96 dots per inch a pixel
// is 15 twips (Screen.TwipsPerPixelX/Y).

#include <QRect>

namespace corv::ui {

// Twips per pixel of the primary screen: 1440 / logical dots per inch (15 at 96 dpi; 15 when
// there is no screen).
double twipsPerPixelX();
double twipsPerPixelY();

// Conversions with the screen's factor; pixels are rounded to the nearest whole pixel.
int twipsToPixelsX(double twips);
int twipsToPixelsY(double twips);
double pixelsToTwipsX(double pixels);
double pixelsToTwipsY(double pixels);

// Conversions with a given factor.
int twipsToPixels(double twips, double twipsPerPixel);
double pixelsToTwips(double pixels, double twipsPerPixel);

// A rectangle given in twips (left, top, width, height), in pixels.
QRect rectFromTwips(double left, double top, double width, double height);

} // namespace corv::ui
