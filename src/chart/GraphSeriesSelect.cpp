// Selection marks: small solid squares on the points of a selected series, one every few rows of
// the part in view, appended behind the chart's own graph annotations and cut off again when the
// series is unselected.

#include "chart/GraphSeriesObject.h"

#include "chart/GraphSubgraphObject.h"
#include "controls/GraphSurface.h"
#include "core/err/ProcFrame.h"
#include "core/rt/Convert.h"
#include "core/rt/Missing.h"
#include "model/ColumnObject.h"
#include "model/DateColumnObject.h"
#include "model/datacluster.h"

#include <algorithm>

namespace corv {

namespace {

using namespace graph;

constexpr double kNoRowsDate = 35796; // 1998-01-01
constexpr int32_t kWhite = 0xFFFFFF;
constexpr int32_t kBlack = 0;
// Annotation arrays are cut back only below this length.
constexpr int32_t kMaxCutLength = 32760;

} // namespace

void GraphSeriesObject::setSelected(int16_t vNewValue)
{
    CORV_PROC("GraphSeriesObject", "Selected[Let]");
    if (vNewValue == SelectedFlag_)
        return;
    SelectedFlag_ = vNewValue;
    if (SelectedFlag_ != 0) {
        zzz_select(-1, 0);
    } else {
        SelectedPointIndex = 0;
        zzz_unselect();
    }
}

void GraphSeriesObject::reselect()
{
    CORV_PROC("GraphSeriesObject", "reselect");
    if (SelectedFlag_ == 0)
        return;
    zzz_unselect();
    zzz_select(0, 0);
}

void GraphSeriesObject::zzz_select(int16_t redrawflag, int16_t SelectRescaleFlag)
{
    CORV_PROC("GraphSeriesObject", "zzz_select");
    GraphSurface& pe = *graph->pesgraph1;
    const auto datecol = graph->data->IndexColumn();
    const auto col = pageColumn(uniquename);
    const int32_t numrows = col ? col->NumberRows() : 0;
    const GraphSubgraphObject& sub = *graph->GraphSubgraphs.item(Subgraph);
    float maxvalue = sub.ActualMaxYValue;
    float minvalue = sub.ActualMinYValue;
    if (SelectRescaleFlag != 0)
        graph->SetPEactions(QStringLiteral("zzz_select"), RESET_IMAGE, 0, 0);
    const double x0 = numrows > 0 && datecol && datecol->NumberRows() > 0 ? datecol->row(1) : kNoRowsDate;
    const float pixelheight = float(zzz_PixelHeight(x0, maxvalue));
    maxvalue -= 3 * pixelheight;
    minvalue += 2 * pixelheight;

    double MinX = 1, MaxX = 0;
    if (numrows > 0) {
        const int32_t toGraph = graph->GetPEPointsToGraph();
        if (!pe.ZoomMode() || toGraph == 0) {
            MinX = 1;
            MaxX = pe.Points();
        } else {
            MinX = pe.HorzScrollPos();
            MaxX = double(pe.HorzScrollPos()) + toGraph - 1;
            MaxX = std::min(MaxX, double(pe.Points()));
            if (MinX <= 0)
                MinX = 1;
        }
    }
    const int32_t MinRow = rt::CLng(MinX);
    const int32_t MaxRow = std::min(rt::CLng(MaxX), numrows);
    const int32_t inc = std::max(rt::CLng((MaxRow - MinRow) / 25.0), int32_t(1));
    const int32_t color = graph->background_color == 0 ? kWhite : kBlack;

    int32_t num = graph->NumberGraphAnnotationsPreSelect;
    if (num == -1)
        num = graph->NumberGraphAnnotations;
    graph->NumberGraphAnnotationsPreSelect = num;
    if (MaxRow >= MinRow) {
        const int32_t startnum = num;
        xvals.clear();
        yvals.clear();
        for (int32_t i = MinRow; i <= MaxRow; i += inc) {
            float val = col->row(i);
            if (isMissing(val))
                val = minvalue;
            else if (val > maxvalue)
                val = maxvalue;
            else if (val < minvalue)
                val = minvalue;
            ++num;
            xvals.push_back(i);
            yvals.push_back(val);
            if (redrawflag != 0)
                zzz_drawbox(i, val);
        }
        writeAnnotationRun(startnum + 1, num - startnum, xvals.data(), yvals.data(), PESubgraph - 1, color, nullptr,
                           PEGAT_SMALL_SQUARESOLID);
    }
    graph->NumberGraphAnnotations = num;
    graph->LastPriceUpdateSelectionFlag = -1;
}

void GraphSeriesObject::writeAnnotationRun(int32_t first, int32_t count, const double* x, const double* y,
                                           qint32 axis, qint32 color, const qint32* types, qint32 type) const
{
    GraphSurface& pe = *graph->pesgraph1;
    const QString text;
    pe.PEvsetEx(pe::AnnotationX, first, count, x, nullptr);
    pe.PEvsetEx(pe::AnnotationY, first, count, y, nullptr);
    pe.PEvsetEx(pe::AnnotationAxis, first, count, nullptr, &axis);
    pe.PEvsetEx(pe::AnnotationColor, first, count, nullptr, &color);
    pe.PEvsetEx(pe::AnnotationText, first, count, nullptr, &text);
    pe.PEvsetEx(pe::AnnotationType, first, count, types, types ? nullptr : &type);
}

void GraphSeriesObject::zzz_unselect()
{
    CORV_PROC("GraphSeriesObject", "zzz_unselect");
    // With no marks recorded (another series' unselect already cut them all) the arrays hold the
    // chart's own annotations only, and the counters say so already.
    const int32_t num = graph->NumberGraphAnnotationsPreSelect;
    if (num < 0)
        return;
    graph->NumberGraphAnnotations = num;
    graph->NumberGraphAnnotationsPreSelect = -1;
    const int32_t keep = num == 0 ? 0 : num + 1;
    if (keep >= kMaxCutLength)
        return;
    GraphSurface& pe = *graph->pesgraph1;
    pe.setGraphAnnotationAxis(-1, keep);
    pe.setGraphAnnotationX(-1, keep);
    pe.setGraphAnnotationY(-1, keep);
    pe.setGraphAnnotationType(-1, keep);
    pe.setGraphAnnotationText(-1, QString::number(keep));
    pe.setGraphAnnotationColor(-1, keep);
}

void GraphSeriesObject::zzz_drawbox(double x, double y)
{
    GraphSurface& pe = *graph->pesgraph1;
    int axis = PESubgraph - 1, xpixel = 0, ypixel = 0;
    pe.PEconvpixeltograph(axis, xpixel, ypixel, x, y, false, false, -1);
    if (xpixel <= 0 || ypixel <= 0)
        return;
    pe.FillRect(xpixel - 4, ypixel - 4, xpixel + 6, ypixel + 6, graph->background_color == 0 ? kWhite : kBlack);
}

double GraphSeriesObject::zzz_PixelHeight(double x, double y)
{
    GraphSurface& pe = *graph->pesgraph1;
    int axis = PESubgraph - 1, xpixel = 0, ypixel = 0;
    pe.PEconvpixeltograph(axis, xpixel, ypixel, x, y, false, false, -1);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int axis1 = axis, axis2 = axis, y1pixel = ypixel + 2, y2pixel = ypixel + 3, x1pixel = xpixel, x2pixel = xpixel;
    pe.PEconvpixeltograph(axis1, x1pixel, y1pixel, x1, y1, false, false, 0);
    pe.PEconvpixeltograph(axis2, x2pixel, y2pixel, x2, y2, false, false, 0);
    return y1 - y2;
}

} // namespace corv
