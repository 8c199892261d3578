// The graph control's set-up for a newly loaded chart, and the copy of the page's columns into
// the chart's data buffer.

#include "chart/Graph_Window.h"

#include "chart/ChartFrame.h"
#include "chart/GraphZoomObject.h"
#include "controls/GraphControl.h"
#include "core/err/ErrorTitleStack.h"
#include "core/err/ProcFrame.h"
#include "core/err/Error.h"
#include "core/helpers/Frequency.h"
#include "core/helpers/Globals.h"
#include "dialogs/Module1.h"
#include "model/ColumnObject.h"
#include "model/DateColumnObject.h"
#include "model/datacluster.h"

#include <QTableWidget>

#include <tqrind32/tqrind32.h>

#include <QComboBox>
#include <QTableView>

#include <algorithm>
#include <bit>

namespace corv {

namespace {

// The chart's missing-value marker in the data buffer (the control's NullDataValue).
constexpr float kChartNull = 1951627.0f;
constexpr uint32_t kChartNullBits = 0x49EE3C58u;
static_assert(std::bit_cast<uint32_t>(kChartNull) == kChartNullBits);

// The control's fixed looks and behaviour.
void setFixedLooks(graph::GraphSurface& pe)
{
    using namespace graph;
    pe.setSubsetByPoint(true);
    pe.setAllowCustomization(false);
    pe.setAllowPopup(false);
    pe.setAllowPlotCustomization(false);
    pe.setAllowExporting(false);
    pe.setPrepareImages(true);
    pe.PEnset(pe::Kept2574, 1);
    pe.PEnset(pe::Kept3252, 1000000);
    pe.PEnset(pe::Kept3109, 12);
    pe.setSpeedBoost(10);
}

// The control's text, axes, annotation, zoom and hot-spot settings after its colours.
void setTextAndBehaviour(graph::GraphSurface& pe)
{
    using namespace graph;
    pe.setFontSizeLegendCntl(1);
    pe.setFontSize(2);
    pe.setGraphAnnotationTextSize(100);
    pe.setHideIntersectingText(0);
    pe.setShowXAxis(2);
    pe.setLineAnnotationTextSize(90);
    pe.setAltFreqThreshold(1);
    pe.setPointLabels(0, QString());
    pe.setAltFrequencies(1, 32000);
    pe.setFirstPtLabelOffset(0);
    pe.setTargetPointsToTable(0);
    pe.setShowTickMarkX(1);
    pe.setXAxisLabel(QString());
    pe.setYAxisOnRight(true);
    pe.setMultiAxesSeparators(3);
    pe.setMainTitle(QString());
    pe.setSubTitle(QString());
    pe.setNullDataValue(kChartNull);
    pe.setShowAnnotations(true);
    pe.setAllowZooming(PEAZ_NONE);
    pe.setZoomStyle(0);
    pe.setHotSpotSize(2);
    pe.setAllowDataHotSpots(true);
    pe.setAllowSubsetHotSpots(true);
    pe.setCursorMode(PECM_NOCURSOR);
    pe.setCursorPromptStyle(0);
    pe.setAllowGraphAnnotHotSpots(true);
    pe.PEnset(pe::Kept3057, 0);
    pe.setSubsetLineTypes(-1, 0);
    pe.setSubsetColors(-1, 0);
    pe.setSubsetsToLegend(-1, 0);
    pe.setSubsetLabels(-1, QStringLiteral("0"));
    pe.setPlottingMethods(-1, 0);
    pe.setPointSize(0);
}

} // namespace

void Graph_Window::zzz_Graph_Initialize()
{
    CORV_PROC("Graph_Window", "zzz_Graph_Initialize");
    err::TitleScope title(QStringLiteral("zzz_graph_initialize"));
    pesgraph1 = Pego1;
    graph::GraphSurface& pe = *pesgraph1;

    // 3. Visibility of the control.
    const bool templateApplied = chartOpening().TemplateApplicationFlag;
    if (isVisible() || templateApplied) {
        if (templateApplied)
            Pego1->setVisible(false);
    } else {
        Pego1->setVisible(true);
    }

    // 4. Default load dates of a chart never loaded.
    if (LastDateLoaded == 0 && FirstDateLoaded == 0) {
        const int32_t n = QORTEX1::FrequencyNew_GetBaseFrequency(frequency);
        if (n < 1 || n > 27)
            err::raise(9);
        const auto& g = QORTEX1::globals();
        FirstDateLoadedFlag = g.DefaultFirstDateLoadedFlag[size_t(n)] != 0;
        LastDateLoadedFlag = false;
        FirstDateLoaded = g.DefaultFirstDateLoaded[size_t(n)];
        LastDateLoaded = g.DefaultLastDateLoaded[size_t(n)];
        if (g.RealTimeServer == 2 || g.RealTimeServer == 6 || g.RealTimeServer == 7)
            FirstDateLoadedFlag = true;
    }

    // 5. Control settings.
    setFixedLooks(pe);
    zzz_graph_initialize_gapthreshold();
    pe.setFocalRect(false);
    pe.setDataShadows(false);
    QPalette palette = GraphPanel->palette();
    palette.setColor(QPalette::Window, graph::toQColor(background_color));
    GraphPanel->setPalette(palette);
    pe.setGraphBackColor(background_color);
    pe.setDeskColor(background_color);
    pe.setShadowColor(background_color);
    pe.setTextColor(axes_color);
    pe.setGraphForeColor(grid_color);
    setTextAndBehaviour(pe);
    NoScrollFlag = GraphZooms.count() > 1 ? GraphZooms.item(GraphZooms.count())->NoScroll : false;
    pe.setMultiAxesSeparators(1);
    pe.setMultiAxesSizing(true);
    pe.setMultiAxisSeparatorSize(1);
    pe.setMultiAxisStyle(1);
    pe.setLegendStyle(3);
    pe.setMultiAxisSeparatorSize(50);
    pe.setBorderTypes(1);
    if (grid_color == background_color) {
        pe.setGraphForeColor(axes_color);
        pe.setGridLineControl(graph::PEGLC_NONE);
    } else if (xaxisgridflag && yaxisgridflag) {
        pe.setGridLineControl(graph::PEGLC_BOTH);
    } else if (xaxisgridflag) {
        pe.setGridLineControl(graph::PEGLC_XAXIS);
    } else if (yaxisgridflag) {
        pe.setGridLineControl(graph::PEGLC_YAXIS);
    } else {
        pe.setGridLineControl(graph::PEGLC_NONE);
    }
    pe.setGridStyle(graph::PEGS_DOT);
    pe.setGridInFront(false);
    pe.setAnnotationsInFront(!xaxisgridflag);
    pe.setSpecificPlotModeColor(true);
    pe.setSimpleLineLegend(true);
    pe.setFixedFonts(true);
    pe.setFixedLineThickness(true);
    pe.setPointPadding(1.75);
    pe.setPointPaddingArea(1.75);
    pe.setPointPaddingBar(1.75);
    pe.setScrollingScaleControl(false);

    // 6. Character set of the user's locale.
    const int32_t charset = Module1::GetLocaleCharset();
    pe.PEnset(graph::pe::CharSet, charset);
    for (QWidget* w : {static_cast<QWidget*>(Combo1), static_cast<QWidget*>(Combo2),
                       static_cast<QWidget*>(SnapShotSpread), static_cast<QWidget*>(HistoricalSpread),
                       static_cast<QWidget*>(PortfolioSpread)})
        Module1::SetFontCharset(w, charset);

    // 7. The program-wide cursor mode.
    Setup_Cursor_Mode();
}

void Graph_Window::GraphSeries_RefreshColumn(const QString& ColumnName, int16_t subset)
{
    CORV_PROC("Graph_Window", "GraphSeries_RefreshColumn");
    if (subset < 0 || ColumnName.isEmpty() || !pesgraph1 || !data)
        return;
    const auto col = data->InputColumn(rt::Variant::fromString(ColumnName));
    const int64_t points = pesgraph1->Points();
    const int64_t start = int64_t(subset) * points;
    // The copy stays inside the subset's block of the buffer.
    const int64_t n = std::min<int64_t>({int64_t(col ? col->NumberRows() : 0), points,
                                         int64_t(GraphDataBuffer.size()) - start});
    if (n <= 0)
        return;
    SetGraphRow(col->RowPointer(0), GraphDataBuffer.data() + start, int32_t(n), kChartNullBits);
}

void Graph_Window::GraphSeries_RefreshNullColumn(int16_t subset)
{
    CORV_PROC("Graph_Window", "GraphSeries_RefreshNullColumn");
    if (subset < 0 || !pesgraph1 || !data)
        return;
    const int64_t points = pesgraph1->Points();
    const int64_t start = int64_t(subset) * points;
    const int64_t n = std::min<int64_t>({int64_t(data->IndexColumn()->NumberRows()), points,
                                         int64_t(GraphDataBuffer.size()) - start});
    if (n <= 0)
        return;
    std::fill_n(GraphDataBuffer.begin() + start, n, kChartNull);
}

} // namespace corv
