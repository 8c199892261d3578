#include "chart/ZoomHelpers.h"

#include "chart/GraphSeriesHost.h"
#include "chart/GraphSeriesObject.h"
#include "chart/GraphZoomObject.h"
#include "controls/GraphSurface.h"
#include "core/err/ProcFrame.h"
#include "core/rt/Convert.h"
#include "model/DateColumnObject.h"
#include "model/datacluster.h"

#include <algorithm>
#include <cmath>

namespace corv::ZoomHelpers {

namespace {

constexpr int kEndScroll = 8;
constexpr int32_t kFirstZoomWindow = 1000;

int32_t rounded(double v) { return int32_t(rt::roundHalfEven(v)); }

std::shared_ptr<GraphZoomObject> zoomOver(const std::shared_ptr<DateColumnObject>& dates, int32_t first, int32_t last)
{
    auto z = std::make_shared<GraphZoomObject>();
    z->MaxX = dates->row(last);
    z->MaxXRow = last;
    z->MinX = dates->row(first);
    z->MinXRow = first;
    return z;
}

} // namespace

void AdjustMinyMaxY(float& MinY, float& MaxY, bool logaxisflag, bool BarOrAreaFlag)
{
    const bool logMode = logaxisflag && MinY > 0;
    if (logMode) {
        MaxY = float(std::log10(double(MaxY)));
        MinY = float(std::log10(double(MinY)));
    }
    if (BarOrAreaFlag) {
        if (MinY > 0)
            MinY = 0;
        if (MaxY < 0)
            MaxY = 0;
        const float span = std::fabs(MaxY - MinY);
        if (MinY != 0)
            MinY = float(MinY - 0.05 * span);
        if (MaxY != 0)
            MaxY = float(MaxY + 0.05 * span);
    } else {
        const float span = std::fabs(MaxY - MinY);
        if (MinY == 0)
            MinY = float(MinY - 0.01 * span);
        else if (MinY > 0 && MinY - 0.05 * span < 0)
            MinY = 0;
        else
            MinY = float(MinY - 0.05 * span);
        if (MaxY == 0)
            MaxY = float(MaxY + 0.01 * span);
        else if (MaxY < 0 && MaxY + 0.05 * span > 0)
            MaxY = 0;
        else
            MaxY = float(MaxY + 0.05 * span);
    }
    if (logMode) {
        MaxY = float(std::pow(10.0, double(MaxY)));
        MinY = float(std::pow(10.0, double(MinY)));
    }
}

void SetPEPointsToGraph(graph::GraphSurface& pe, int32_t pntstograph)
{
    const int32_t points = pe.Points();
    pe.PEnset(graph::pe::PointsToGraph, pntstograph > points ? points : pntstograph);
}

int32_t GetPEPointsToGraph(const graph::GraphSurface& pe) { return int32_t(pe.PEnget(graph::pe::PointsToGraph)); }

void PreHorzScroll(graph::GraphSurface& pe, ScrollState& state, bool& NoScrollFlag,
                   const std::function<void()>& adjustZoom)
{
    CORV_PROC("Graph_Window", "PEGraph_PreHorzScroll");
    const int code = pe.SBCode();
    if (code == kEndScroll)
        return;
    const int32_t shown = GetPEPointsToGraph(pe);
    const int32_t points = pe.Points();
    const int32_t h = pe.HorzScrollPos();
    int32_t p = int32_t(pe.PEnget(graph::pe::FirstPointShown));
    switch (code) {
    case 0: p = shown < 100 ? h - 1 : rounded(h - shown / 100.0); break;
    case 1: p = shown < 100 ? h + 1 : rounded(shown / 100.0 + h); break;
    case 2: p = h - shown; break;
    case 3: p = h + shown; break;
    case 4: p = rounded(double(state.ThumbScale) * pe.SBPos()); break;
    case 5:
        if (state.LastSBCode != 5) {
            // The first call of a thumb drag fixes the points per unit of the box position. A
            // box at position 0 leaves the scale as it was.
            if (pe.SBPos() != 0)
                state.ThumbScale = float(double(h) / pe.SBPos());
            p = h;
        } else {
            p = rounded(double(state.ThumbScale) * pe.SBPos());
        }
        break;
    case 6: p = points - shown + 1; break;
    case 7: p = 1; break;
    default: break;
    }
    state.LastSBCode = code;
    const int32_t last = points - shown + 1;
    if (p < 1)
        p = 1;
    if (p > last)
        p = last;
    pe.PEnset(graph::pe::FirstPointShown, p);
    pe.setHorzScrollPos(p);
    NoScrollFlag = p < last;
    if (adjustZoom)
        adjustZoom();
    pe.setSBCode(-1);
}

void PreZoom(GraphSeriesHost& chart, const CodeZoom& codeZoom)
{
    CORV_PROC("Graph_Window", "zzz_Graph_PreZoom");
    auto& zooms = chart.GraphZooms;
    if (zooms.isEmpty())
        zooms.add(std::make_shared<GraphZoomObject>());
    const auto dates = chart.data ? chart.data->IndexColumn() : nullptr;
    const int32_t rows = dates ? dates->NumberRows() : 0;
    const GraphZoomObject& whole = *zooms.item(1);
    if (whole.MaxXRow != 0 || whole.MinXRow != 0 || whole.MaxX != 0 || whole.MinX != 0 || rows <= 0)
        return;
    *zooms.item(1) = *zoomOver(dates, 1, rows);

    int32_t w = kFirstZoomWindow;
    if (codeZoom.CodeZoomFlag) {
        w = zooms.count() > 1 ? 2 * (zooms.item(2)->MaxXRow - zooms.item(2)->MinXRow)
                              : 2 * (codeZoom.CodeZoomMaxRow - codeZoom.CodeZoomMinRow);
        w = std::max(w, kFirstZoomWindow);
    }
    if (w < rows) {
        if (!codeZoom.CodeZoomFlag && chart.pesgraph1) {
            SetPEPointsToGraph(*chart.pesgraph1, w);
            chart.pesgraph1->setZoomMode(true);
            chart.SetPEactions(QStringLiteral("zzz_Graph_PreZoom"), graph::REINITIALIZE_RESETIMAGE, 0, 0);
        }
        // Each window goes in right after the whole range, so the smallest ends the stack.
        for (int64_t width = w; width < rows; width *= 2)
            zooms.add(zoomOver(dates, rows - int32_t(width), rows), {}, {}, 1);
    }
    chart.ZoomBugFlag = -1;
}

bool GetPEVisible(const rt::KeyedList<std::shared_ptr<GraphSeriesObject>>& series, const QString& uniquename)
{
    for (const auto& s : series) {
        if (s->uniquename == uniquename || s->OpenUniqueName == uniquename || s->HighUniqueName == uniquename ||
            s->LowUniqueName == uniquename)
            return s->IsVisible() != 0;
    }
    return false;
}

} // namespace corv::ZoomHelpers
