// Drawing a series on the graph control: its columns into its subsets, its looks, the line type
// drawn when columns lack data (with notes in the subtitle lines), hiding and showing.

#include "chart/GraphSeriesObject.h"

#include "controls/GraphSurface.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Progress.h"
#include "model/ColumnObject.h"
#include "model/Node.h"
#include "model/OutputObject.h"
#include "model/datacluster.h"

namespace corv {

namespace {

using namespace graph;

constexpr int kMaxLabel = 48;
constexpr int kMaxNote = 98;
constexpr int32_t kBarInProgressColor = 255; // red

int plottingMethodOf(int16_t lineType)
{
    switch (lineType) {
    case 1: return PEGPM_HIGHLOWCLOSE;
    case 2: return PEGPM_OPENHIGHLOWCLOSE;
    case 3: return PEGPM_BOXPLOT;
    case 5: return PEGPM_POINT;
    case 6: return PEGPM_BAR;
    case 7: return PEGPM_AREA;
    default: return PEGPM_LINE;
    }
}

int lineTypeOf(int16_t lineWidth)
{
    switch (lineWidth) {
    case 0: return PELT_THIN_SOLID;
    case 1: return PELT_MEDIUM_THIN_SOLID;
    default: return PELT_MEDIUM_THICK_SOLID;
    }
}

// A text cut to `width` characters with "..." in its last three.
QString cut(const QString& text, int width)
{
    return text.size() > width ? text.left(width - 3) + QStringLiteral("...") : text;
}

rt::Variant nameOf(const QString& unique) { return rt::Variant::fromString(unique); }

// The object type of the node feeding an input of the shown page (0 when none is known).
int32_t sourceTypeOf(const datacluster& dc, const QString& unique)
{
    const rt::Variant t = dc.InputSourceType(nameOf(unique));
    return t.isEmpty() ? 0 : t.toLong();
}

} // namespace

void GraphSeriesObject::RefreshData()
{
    CORV_PROC("GraphSeriesObject", "RefreshData");
    if (Visible_ != -1)
        return;
    QStringList columns;
    switch (ActualLineType) {
    case 3: columns = {HighUniqueName, LowUniqueName, uniquename, OpenUniqueName}; break;
    case 2: columns = {HighUniqueName, LowUniqueName, OpenUniqueName, uniquename}; break;
    case 1: columns = {HighUniqueName, LowUniqueName, uniquename}; break;
    default: columns = {uniquename}; break;
    }
    loaded_.clear();
    for (int k = 0; k < columns.size(); ++k) {
        const int16_t subset = int16_t(pesubset + k);
        // An input that is empty on the page fills its subset with the missing-value marker.
        if (!columns[k].isEmpty() && graph->data && graph->data->IsInputColumnNull(nameOf(columns[k])) != 0) {
            graph->GraphSeries_RefreshNullColumn(subset);
            continue;
        }
        graph->GraphSeries_RefreshColumn(columns[k], subset);
        // Remember which rows went where, for the value range (see rangeFromControl).
        if (subset >= 0 && !columns[k].isEmpty() && graph->pesgraph1 && graph->data) {
            if (const auto col = pageColumn(columns[k]); col && col->NumberRows() > 0)
                loaded_.push_back({col.get(), col->values().data(), col->NumberRows(), subset,
                                   graph->pesgraph1->hObject()});
        }
    }
}

void GraphSeriesObject::replaceBackgroundColour()
{
    if (LineColor == graph->background_color || (graph->background_color == 0 && LineColor == 1))
        LineColor = graph->axes_color;
}

void GraphSeriesObject::RefreshFormat(bool LastBarinProgress, int16_t DataClippedFlag)
{
    CORV_PROC("GraphSeriesObject", "RefreshFormat");
    if (Visible_ != -1)
        return;
    GraphSurface& pe = *graph->pesgraph1;
    for (int i = pesubset; i < pesubset + gridcount(); ++i) {
        pe.setPlottingMethods(i, plottingMethodOf(ActualLineType));
        pe.setSubsetPointTypes(i, ActualLineType == 4 ? PEPT_PLUS : PEPT_DIAMONDSOLID);
        pe.setSubsetLineTypes(i, lineTypeOf(LineWidth));
    }
    replaceBackgroundColour();
    pe.setSubsetColors(pesubset, LineColor);
    if (ActualLineType == 1) {
        pe.setSubsetColors(pesubset + 1, LineColor);
        pe.setSubsetColors(pesubset + 2, LineColor);
    } else if (ActualLineType == 2 || ActualLineType == 3) {
        pe.setSubsetColors(pesubset + 1, LineColor);
        pe.setSubsetColors(pesubset + 2, graph->background_color);
        pe.setSubsetColors(pesubset + 3, LineColor);
    }
    pe.setSubsetLabels(pesubset, cut(LineName, kMaxLabel));
    graph->zzz_SetPointColors(pesubset, ActualLineType, LineColor, 0, 0);
    if (IncreasingDecreasingColors || UpperLowerRangeColors)
        graph->GraphSeries_RefreshDynamicPointColors(pesubset, ActualLineType, uniquename);
    if (LastBarinProgress)
        graph->zzz_SetLastPointColor(pesubset, ActualLineType, 1, kBarInProgressColor);
    const int32_t type = sourceTypeOf(*graph->data, uniquename);
    if (type == ObjType::kTradingStrategy || type == ObjType::kPrediction) {
        ReannotateFlag = true;
        graph->GraphSeries_Prediction_Annotate(uniquename, PESubgraph, pesubset, LineColor, LineColor2, LineColor3,
                                               *this, DataClippedFlag);
    }
}

void GraphSeriesObject::RefreshFormatAppend(bool, bool morerowsflag, bool Reannotate_Flag)
{
    CORV_PROC("GraphSeriesObject", "RefreshFormatAppend");
    if (Visible_ != -1)
        return;
    replaceBackgroundColour();
    if (morerowsflag) {
        graph->zzz_SetPointColors(pesubset, ActualLineType, LineColor, 0, 0);
        if (IncreasingDecreasingColors || UpperLowerRangeColors)
            graph->GraphSeries_RefreshDynamicPointColors(pesubset, ActualLineType, uniquename);
    }
    if (!Reannotate_Flag)
        return;
    const int32_t type = sourceTypeOf(*graph->data, uniquename);
    if (type != ObjType::kTradingStrategy && type != ObjType::kPrediction)
        return;
    ReannotateFlag = true;
    graph->GraphSeries_Prediction_Annotate_AppendRefresh(pesubset, graph->pesgraph1->Points());
    if (type == ObjType::kTradingStrategy) {
        const auto ref = graph->data->InputSource(nameOf(uniquename));
        graph->GraphSeries_IntegratedTrading_Annotate(ref ? ref->Source : nullptr, pesubset, ActualLineType);
    }
}

void GraphSeriesObject::RefreshLineType()
{
    CORV_PROC("GraphSeriesObject", "RefreshLineType");
    if (Visible_ != -1)
        return;
    const datacluster& dc = *graph->data;
    const auto isNull = [&](const QString& unique) { return dc.IsInputColumnNull(nameOf(unique)) != 0; };
    const auto present = [&](const QString& unique) { return !unique.isEmpty() && !isNull(unique); };
    if (isNull(uniquename)) {
        if (sourceTypeOf(dc, uniquename) == ObjType::kPrediction) {
            const auto ref = dc.InputSource(nameOf(uniquename));
            if (ref && ref->Source && ref->Source->NetTrained() == 0) {
                static const QString trained = QStringLiteral(" has not been trained");
                zzz_addsubtitle(name.size() + trained.size() > kMaxNote
                                    ? name.left(kMaxNote - 3 - trained.size()) + QStringLiteral("...") + trained
                                    : name + trained);
            }
        }
        zzz_addsubtitle("No data is available for " + name + ".");
        ActualLineType = 4;
        return;
    }
    if (DesiredLineType == 2 || DesiredLineType == 3) {
        if (present(HighUniqueName) && present(LowUniqueName) && present(OpenUniqueName)) {
            ActualLineType = DesiredLineType;
        } else if (present(HighUniqueName) && present(LowUniqueName)) {
            zzz_addsubtitle(name + " graphed as HLC because no data is available for " + openname + ".");
            ActualLineType = 1;
        } else {
            zzz_addsubtitle(name + " graphed as a line because no data is available for " + openname + ", " +
                            highname + " and " + lowname + ".");
            ActualLineType = 4;
        }
    } else if (DesiredLineType == 1) {
        if (present(HighUniqueName) && present(LowUniqueName)) {
            ActualLineType = 1;
        } else {
            zzz_addsubtitle(name + " graphed as a line because no data is available for " + highname + " and " +
                            lowname + ".");
            ActualLineType = 4;
        }
    } else {
        ActualLineType = DesiredLineType;
    }
    if (DesiredLineType == 7 && (IncreasingDecreasingColors || UpperLowerRangeColors))
        ActualLineType = 6;
}

void GraphSeriesObject::zzz_addsubtitle(QString text)
{
    text = cut(text, kMaxNote);
    graph->pesgraph1->setMultiSubTitles(graph->subtitlecount, QStringLiteral("||") + text);
    ++graph->subtitlecount;
}

void GraphSeriesObject::setIsVisible(int16_t vNewValue)
{
    CORV_PROC("GraphSeriesObject", "IsVisible[Let]");
    if (vNewValue == Visible_)
        return;
    Visible_ = vNewValue;
    // A hidden series leaves its subsets to others.
    loaded_.clear();
    if (vNewValue != 0)
        QORTEX1::DoEventsLog(QStringLiteral("GraphSeriesObj IsVisible"));
    for (int32_t j = 1; j <= graph->DataClusters.count(); ++j) {
        datacluster& dc = *graph->DataClusters.item(j);
        dc.setInputRefreshFlag(nameOf(uniquename), Visible_);
        for (const QString* unique : {&HighUniqueName, &LowUniqueName, &OpenUniqueName}) {
            if (!unique->isEmpty())
                dc.setInputRefreshFlag(nameOf(*unique), Visible_);
        }
        for (int32_t i = 1; i <= ExtraColumnCount; ++i)
            dc.setInputRefreshFlag(nameOf(GetExtraColUniqueName(i)), Visible_);
    }
}

std::shared_ptr<ColumnObject> GraphSeriesObject::pageColumn(const QString& unique) const
{
    return graph->data->InputColumn(nameOf(unique));
}

} // namespace corv
