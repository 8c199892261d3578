// The chart window's redraw gate, x-axis labels, trend and range point colours and period colours:
// the window hands its graph control and the shown page to the plain classes that hold the rules
// (RedrawGate, XAxisLabels, PointColours, PeriodColours).

#include "chart/Graph_Window.h"
#include "chart/GraphSeriesObject.h"
#include "chart/PointColours.h"

#include "controls/GraphControl.h"
#include "controls/GraphSurface.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Globals.h"
#include "core/helpers/Progress.h"
#include "model/ColumnObject.h"
#include "model/DateColumnObject.h"
#include "model/datacluster.h"

#include <algorithm>
#include <utility>

namespace corv {

namespace {

// The cursor mode of the drawing tools.
constexpr int16_t kDrawingCursorMode = 11;

// The rows of a column (rows 1..NumberRows).
std::span<const float> rowsOf(const ColumnObject* col)
{
    if (!col)
        return {};
    const std::span<const float> all = col->values();
    return all.first(std::min(all.size(), size_t(std::max(col->NumberRows(), 0))));
}

// The dates of the shown page's rows.
std::span<const double> pageDates(const std::shared_ptr<datacluster>& dc)
{
    if (!dc)
        return {};
    const auto col = dc->IndexColumn();
    return col ? std::as_const(*col).values() : std::span<const double>();
}

// An input column of the shown page under its unique name.
std::shared_ptr<ColumnObject> inputColumn(const std::shared_ptr<datacluster>& dc, const QString& unique)
{
    if (!dc || unique.isEmpty())
        return nullptr;
    return dc->InputColumn(rt::Variant::fromString(unique));
}

} // namespace

// ---- Redraw gate ----

RedrawGate* Graph_Window::redrawGate()
{
    if (!pesgraph1)
        return nullptr;
    // The gate belongs to one control: the window's, from the set-up on.
    if (!redrawGate_ || gateControl_ != pesgraph1) {
        redrawGate_ = std::make_unique<RedrawGate>(*pesgraph1, *this);
        gateControl_ = pesgraph1;
    }
    return redrawGate_.get();
}

void Graph_Window::SetPEactions(const QString& procedure, int16_t action, int32_t startpoint, int32_t count)
{
    if (RedrawGate* gate = redrawGate())
        gate->SetPEactions(procedure, action, startpoint, count);
}

bool Graph_Window::placingDrawing() const
{
    return QORTEX1::globals().Cursor_Mode == kDrawingCursorMode && DrawingInProgress != 0;
}

void Graph_Window::toggleRubberBand()
{
    // LEAST FORM: no drawing tool paints a rubber band yet, so only its record is inverted.
    RubberBandShown = !RubberBandShown;
}

void Graph_Window::pumpMessages(const QString& routine)
{
    QORTEX1::DoEventsLog(routine);
}

// ---- X-axis labels ----

void Graph_Window::zzz_Graph_Remake_XAxis(int32_t rowadded)
{
    if (!pesgraph1)
        return;
    XAxisView v;
    v.hasDataSources = Files.count() > 0;
    v.zoomMode = pesgraph1->ZoomMode();
    v.horzScrollPos = pesgraph1->HorzScrollPos();
    v.pointsInZoom = GetPEPointsToGraph();
    v.points = pesgraph1->Points();
    v.numberRows = data ? data->NumberRows() : 0;
    v.lastBarInProgress = pageBarInProgress();
    v.frequency = frequency;
    v.widthPixels = Pego1 ? float(Pego1->width()) : 0.0f;
    v.dates = pageDates(data);
    xAxisLabels_.remake(v, rowadded != 0);
    xAxisLabels_.writeTo(*pesgraph1);
}

// ---- Trend and range point colours ----

void Graph_Window::GraphSeries_RefreshDynamicPointColors(int16_t subset, int16_t linetype, const QString& uniquename)
{
    if (!pesgraph1)
        return;
    const GraphSeriesObject* found = nullptr;
    for (int32_t i = 1; i <= series.count() && !found; ++i) {
        if (series.item(i) && series.item(i)->uniquename == uniquename)
            found = series.item(i).get();
    }
    if (!found)
        return;
    const GraphSeriesObject& s = *found;
    PointColourSettings settings;
    settings.IncreasingDecreasingColors = s.IncreasingDecreasingColors;
    settings.IncreasingColor = s.IncreasingColor;
    settings.DecreasingColor = s.DecreasingColor;
    settings.IncreaseDecreaseGradientFlag = s.IncreaseDecreaseGradientFlag;
    settings.IncreaseDecreaseGradientBars = s.IncreaseDecreaseGradientBars;
    settings.UpperLowerRangeColors = s.UpperLowerRangeColors;
    settings.UpperRangeColor = s.UpperRangeColor;
    settings.LowerRangeColor = s.LowerRangeColor;
    settings.UpperRangeValue = s.UpperRangeValue;
    settings.LowerRangevalue = s.LowerRangevalue;
    settings.UpperLowerGradientFlag = s.UpperLowerGradientFlag;
    settings.UpperLowerGradientBars = s.UpperLowerGradientBars;
    settings.LineColor = s.LineColor;
    settings.ActualLineType = s.ActualLineType;
    const auto values = inputColumn(data, uniquename);
    const auto opens = inputColumn(data, s.OpenUniqueName);
    PointColourTarget target;
    target.pesubset = subset;
    target.lineType = linetype;
    target.points = pesgraph1->Points();
    target.background = background_color;
    graph::GraphSurface& pe = *pesgraph1;
    colourSeriesPoints(settings, rowsOf(values.get()), rowsOf(opens.get()), target, [&pe](int index, qint32 colour) {
        pe.PEvsetEx(graph::pe::PointColors, index, 1, static_cast<const qint32*>(nullptr), &colour);
    });
}

// ---- Period colours of prediction and strategy series ----

void Graph_Window::GraphSeries_Prediction_Annotate(const QString& uniquename, int16_t, int16_t subset, int32_t,
                                                   int32_t LineColor2, int32_t LineColor3, GraphSeriesObject& s,
                                                   int16_t)
{
    CORV_PROC("Graph_Window", "GraphSeries_Prediction_Annotate");
    const std::optional<SourcePeriods> periods = seriesSourcePeriods(s);
    if (!periods || !data)
        return;
    const auto col = inputColumn(data, uniquename);
    const int32_t n = col ? col->NumberRows() : 0;
    std::span<const double> dates = pageDates(data);
    dates = dates.first(std::min(dates.size(), size_t(std::max(n, 0))));
    const PeriodColouring painted =
        periodColouring(*periods, dates, s.ActualLineType, LineColor2, LineColor3, background_color);
    if (painted.training)
        zzz_SetPointColors(subset, s.ActualLineType, painted.training->colour, painted.training->firstPoint,
                           painted.training->lastPoint);
    if (painted.paperTrading)
        zzz_SetPointColors(subset, s.ActualLineType, painted.paperTrading->colour, painted.paperTrading->firstPoint,
                           painted.paperTrading->lastPoint);
    periodAnnotations_.remember(subset, painted);
}

} // namespace corv
