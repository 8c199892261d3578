#include "chart/GraphSeriesHost.h"

#include "chart/GraphSeriesObject.h"
#include "chart/GraphSubgraphObject.h"
#include "chart/GraphZoomObject.h"
#include "controls/GraphSurface.h"
#include "core/err/ErrorTitleStack.h"
#include "core/err/ProcFrame.h"
#include "core/rt/Missing.h"
#include "model/ColumnObject.h"
#include "model/DateColumnObject.h"
#include "model/datacluster.h"

#include <algorithm>

namespace corv {

GraphSeriesHost::GraphSeriesHost() = default;
GraphSeriesHost::~GraphSeriesHost() = default;

void GraphSeriesHost::GraphSeries_RefreshColumn(const QString& uniquename, int16_t subset)
{
    CORV_PROC("Graph_Window", "GraphSeries_RefreshColumn");
    if (subset < 0 || uniquename.isEmpty() || !pesgraph1 || !data)
        return;
    const auto col = data->InputColumn(rt::Variant::fromString(uniquename));
    const int32_t points = pesgraph1->Points();
    const int32_t n = std::min(col ? col->NumberRows() : 0, points);
    if (n <= 0 || subset >= pesgraph1->Subsets())
        return;
    const float nullValue = pesgraph1->NullDataValue();
    std::vector<float> values(col->values().begin(), col->values().begin() + n);
    for (float& v : values) {
        if (isLibraryMissing(v))
            v = nullValue;
    }
    pesgraph1->PEvsetEx(graph::pe::YData, int(subset) * points, n, values.data(), nullptr);
}

void GraphSeriesHost::emptyGraphAnnotations()
{
    NumberGraphAnnotations = 0;
    NumberGraphAnnotationsPreSelect = -1;
    graph::GraphSurface& pe = *pesgraph1;
    pe.setGraphAnnotationAxis(-1, 0);
    pe.setGraphAnnotationX(-1, 0);
    pe.setGraphAnnotationY(-1, 0);
    pe.setGraphAnnotationType(-1, 0);
    pe.setGraphAnnotationText(-1, QStringLiteral("0"));
    pe.setGraphAnnotationColor(-1, 0);
}

void GraphSeriesHost::GraphSeries_RefreshNullColumn(int16_t subset)
{
    CORV_PROC("Graph_Window", "GraphSeries_RefreshNullColumn");
    if (subset < 0 || !pesgraph1 || !data || subset >= pesgraph1->Subsets())
        return;
    const int32_t points = pesgraph1->Points();
    const int32_t n = std::min(data->IndexColumn()->NumberRows(), points);
    if (n <= 0)
        return;
    const float nullValue = pesgraph1->NullDataValue();
    pesgraph1->PEvsetEx(graph::pe::YData, int(subset) * points, n, static_cast<const float*>(nullptr), &nullValue);
}

void GraphSeriesHost::zzz_SetPointColors(int16_t, int16_t, int32_t, int32_t, int32_t) {}
void GraphSeriesHost::zzz_SetLastPointColor(int16_t, int16_t, int32_t, int32_t) {}
void GraphSeriesHost::GraphSeries_RefreshDynamicPointColors(int16_t, int16_t, const QString&) {}
void GraphSeriesHost::GraphSeries_Prediction_Annotate(const QString&, int16_t, int16_t, int32_t, int32_t, int32_t,
                                                      GraphSeriesObject&, int16_t)
{
}
void GraphSeriesHost::GraphSeries_Prediction_Annotate_AppendRefresh(int16_t, int32_t) {}
void GraphSeriesHost::GraphSeries_IntegratedTrading_Annotate(const std::shared_ptr<Node>&, int16_t, int16_t) {}
bool GraphSeriesHost::zzz_Update_Graph_LastPrice_NewTickFill(const QString&, bool) { return false; }

void GraphSeriesHost::SetPEactions(const QString& procedure, int16_t action, int32_t startpoint, int32_t count)
{
    err::TitleScope title(procedure);
    if (!pesgraph1)
        return;
    if (action == -1)
        pesgraph1->PEpartialresetimage(startpoint, count);
    else
        pesgraph1->PEactions(action);
}

int32_t GraphSeriesHost::GetPEPointsToGraph()
{
    return pesgraph1 ? int32_t(pesgraph1->PEnget(graph::pe::PointsToGraph)) : 0;
}

void GraphSeriesHost::Add(const SeriesOutputs&, int16_t, int16_t, int32_t, float, int16_t, int16_t,
                          const SeriesColouring&)
{
    err::raise(438);
}

} // namespace corv
