#pragma once
// Draws the chart surface's model with QPainter on any paint device (widget cache, image, SVG,
// printer). Long series are reduced to at most one mark per pixel column; each series is drawn
// with few calls (one polyline or one batch of rectangles per colour).

#include "controls/GraphLayout.h"
#include "controls/GraphModel.h"

#include <QImage>
#include <QPainter>

#include <functional>

namespace corv::graph {

class GraphRenderer {
public:
    // The whole image: desk, axes, grid, series, annotations, labels, legend and titles.
    static void render(QPainter& p, const GraphModel& m, const GraphLayout& L);
    // The whole image painted into a raster image (at a scale), the fast way.
    static void renderToImage(QImage& image, const GraphModel& m, const GraphLayout& L, double scale = 1.0);
    // Paints the band (a rectangle of the whole image, in layout pixels) of the image again,
    // exactly as render paints it there. Only the points that reach the band are visited, so a
    // repaint of a few points costs little however long the series.
    static void renderBand(QImage& image, const GraphModel& m, const GraphLayout& L, QRect band);
    // Runs paint with a painter on the image on a pool thread while the calling thread waits (see
    // renderToImage); a failure of paint is raised again on the calling thread.
    static void paintOffThread(QImage& image, const std::function<void(QPainter&)>& paint);
    // The floating cursor (drawn over the image by the widget).
    static void renderCursor(QPainter& p, const GraphModel& m, const GraphLayout& L);
    // Pen width in pixels of a subset line type.
    static double lineWidth(int lineType);
};

} // namespace corv::graph
