// Formatting and renaming chart content, and the name refresh that carries a name change of the
// node graph into every chart page, the data catalogue and the series.

#include "chart/ChartDocument.h"

#include "chart/ChartAlertForm.h"
#include "chart/GraphSeriesObject.h"
#include "chart/GraphUserAnnotation.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Globals.h"
#include "core/helpers/Progress.h"
#include "core/ui/MessageBox.h"
#include "model/Node.h"
#include "model/ObjectModule.h"
#include "model/OutputObject.h"
#include "model/datacluster.h"

namespace corv {

namespace {

bool within(int32_t row, const std::vector<int32_t>& from, const std::vector<int32_t>& to, int16_t subset)
{
    if (subset < 0 || size_t(subset) >= from.size() || size_t(subset) >= to.size())
        return false;
    return row >= from[size_t(subset)] && row <= to[size_t(subset)];
}

} // namespace

void ChartDocument::applyColour(GraphSeriesObject& s, int32_t colour)
{
    const int32_t stored = colour == 0 ? 1 : colour;
    const int32_t point = s.SelectedPointIndex;
    if (point > 0 && within(point, AnnotTestSetStartRow, AnnotTestSetEndRow, s.pesubset))
        s.LineColor2 = stored;
    else if (point > 0 && within(point, AnnotOptimizationStartRow, AnnotOptimizationEndRow, s.pesubset))
        s.LineColor3 = stored;
    else
        s.LineColor = stored;
    const auto r = data->InputSource(rt::Variant::fromString(s.uniquename));
    auto* alerts = QORTEX1::globals().AlertFormLoaded
                       ? dynamic_cast<ChartAlertForm*>(Qortex2::globals().Alertform.data())
                       : nullptr;
    if (!alerts || !r || !r->Source)
        return;
    const int16_t t = r->Source->Object_Type;
    if (t == ObjType::kAlert)
        alerts->ReColor_Alerts(colour, uniqueid, r->Source->uniqueid);
    else if (t == ObjType::kTradingStrategy || t == ObjType::kPrediction)
        alerts->ReColor_OrderStrategy(colour, uniqueid, r->Source->uniqueid);
}

void ChartDocument::EditFormat(const ChartFormatArgs& a)
{
    CORV_PROC("Graph_Window", "EditFormat");
    const int16_t pointer = QORTEX1::HourGlassBegin();
    if (!GraphSelections.isEmpty()) {
        for (const auto& s : GraphSelections) {
            if (a.color)
                applyColour(*s, *a.color);
            if (a.style)
                s->DesiredLineType = *a.style;
            if (a.width)
                s->LineWidth = *a.width;
            if (a.increasedecreaseflag)
                s->IncreasingDecreasingColors = *a.increasedecreaseflag;
            if (a.increasecolor)
                s->IncreasingColor = *a.increasecolor;
            if (a.decreasecolor)
                s->DecreasingColor = *a.decreasecolor;
            if (a.upperlowerflag)
                s->UpperLowerRangeColors = *a.upperlowerflag;
            if (a.uppercolor)
                s->UpperRangeColor = *a.uppercolor;
            if (a.lowercolor)
                s->LowerRangeColor = *a.lowercolor;
            if (a.uppervalue)
                s->UpperRangeValue = *a.uppervalue;
            if (a.lowervalue)
                s->LowerRangevalue = *a.lowervalue;
            if (a.IncreaseDecreaseGradientFlag)
                s->IncreaseDecreaseGradientFlag = *a.IncreaseDecreaseGradientFlag;
            if (a.IncreaseDecreaseGradientBars)
                s->IncreaseDecreaseGradientBars = *a.IncreaseDecreaseGradientBars;
            if (a.UpperLowerGradientFlag)
                s->UpperLowerGradientFlag = *a.UpperLowerGradientFlag;
            if (a.UpperLowerGradientBars)
                s->UpperLowerGradientBars = *a.UpperLowerGradientBars;
            s->RefreshLineType();
            s->RefreshFormat(lastBarInProgress(datanumber), 0);
        }
        QORTEX1::DoEventsLog(QStringLiteral("EditFormat1"));
        ChangesMade = true;
        if (a.color && !a.style && !a.width) {
            QORTEX1::DoEventsLog(QStringLiteral("EditFormat2"));
            SetPEactions(QStringLiteral("EditFormat"), 0, 0, 0);
            for (const auto& s : GraphSelections)
                zzz_Update_DataView_Colors(s->uniquename);
        } else {
            zzz_Graph_Update(false, false, false, true, QString());
        }
    } else if (!GraphUserAnnotationSelections.isEmpty()) {
        for (const auto& d : GraphUserAnnotationSelections)
            if (a.color)
                d->SetColor(*a.color);
        ChangesMade = true;
        SetPEactions(QStringLiteral("EditFormat"), 2, 0, 0);
        SetPEactions(QStringLiteral("EditFormat"), 3, 0, 0);
    }
    QORTEX1::HourGlassEnd(pointer);
}

void ChartDocument::EditRename(bool chartflag)
{
    CORV_PROC("Graph_Window", "EditRename");
    if (chartflag) {
        const QString answer =
            InputBox(QStringLiteral("Enter a new name for the selected chart"), QStringLiteral("Rename Chart"), GraphName, 92);
        QORTEX1::HourGlassBegin();
        if (!answer.isEmpty()) {
            GraphName = answer;
            setCaption(GraphName);
            ChangesMade = true;
        }
    } else if (GraphSelections.count() == 1) {
        QString proposal = GraphSelections.item(1)->LineName;
        for (;;) {
            QString answer = InputBox(QStringLiteral("Enter a new name for the selected data series"),
                                      QStringLiteral("Rename"), proposal, 93);
            QORTEX1::HourGlassBegin();
            if (answer.isEmpty() || EditRenameSelected(answer))
                break;
            proposal = answer;
        }
    }
    menu_update();
}

int16_t ChartDocument::GetSelectedType() const
{
    if (GraphSelections.count() != 1 || !data)
        return -1;
    const rt::Variant t = data->InputSourceType(rt::Variant::fromString(GraphSelections.item(1)->uniquename));
    return t.isEmpty() ? int16_t(-1) : int16_t(t.toLong());
}

bool ChartDocument::EditRenameSelected(QString& name)
{
    CORV_PROC("Graph_Window", "EditRenameSelected");
    const auto s = GraphSelections.item(1);
    const int16_t t = GetSelectedType();
    bool refused = false;
    if (t == ObjType::kPrediction || t == ObjType::kTradingStrategy) {
        for (int16_t i = 1; i <= data->NumberInputs() && !refused; ++i) {
            const auto r = data->InputSource(rt::Variant::fromLong(i));
            refused = r->name() == name ||
                      (r->Source && r->Source->Object_Type == ObjType::kTradingStrategy && r->Source->name == name);
        }
    } else if (t == ObjType::kMergedInstrument || t == ObjType::kSyntheticInstrument) {
        const auto r = data->InputSource(rt::Variant::fromString(s->uniquename));
        if (r && r->GeneralNameFlag == 0 && name == r->NullColumnName)
            name = QLatin1Char(' ') + name;
    }
    if (refused) {
        ui::MsgBox(QStringLiteral("The name '") + name +
                       QStringLiteral("' is already in use on the chart.  Please use a different name"),
                   ui::vbOKOnly);
        return false;
    }
    s->Rename(name, uniqueid);
    zzz_graph_OBJ_RefreshNames(false);
    ChangesMade = true;
    zzz_Graph_Update(false, false, false, true, QString());
    return true;
}

void ChartDocument::zzz_graph_OBJ_RefreshNames(bool UniqueNameFlag)
{
    CORV_PROC("Graph_Window", "zzz_graph_OBJ_RefreshNames");
    const int16_t n = data->NumberInputs();
    RefreshNames_OldNames.clear();
    RefreshNames_OldUniqueNames.clear();
    for (int16_t i = 1; i <= n; ++i) {
        RefreshNames_OldNames << data->InputName(i);
        RefreshNames_OldUniqueNames << data->InputUniqueName(i);
    }
    const int32_t passId = ObjectModule::NewRefreshNameId();
    for (const auto& dc : DataClusters)
        dc->OBJ_RefreshNames(passId, UniqueNameFlag ? -1 : 0);
    zzz_GDCRefreshNames(passId);
    for (int16_t i = std::min<int16_t>(n, data->NumberInputs()); i >= 1; --i) {
        const QString& oldName = RefreshNames_OldNames[i - 1];
        const QString& oldUnique = RefreshNames_OldUniqueNames[i - 1];
        const QString newName = data->InputName(i);
        const QString newUnique = data->InputUniqueName(i);
        if (newName == oldName && newUnique == oldUnique)
            continue;
        if (newUnique != oldUnique) {
            const int32_t count = series.count();
            for (int32_t k = 1; k <= count; ++k) {
                if (series.item(k)->uniquename != oldUnique)
                    continue;
                const auto moved = series.item(k);
                series.remove(k);
                series.add(moved, newUnique);
                break;
            }
        }
        for (const auto& s : series)
            s->RefreshName(oldName, newName, oldUnique, newUnique);
    }
}

} // namespace corv
