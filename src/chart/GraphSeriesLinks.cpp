// The series' work through its links to the chart pages' data clusters: the output references it
// shows (for copying), removing its inputs, renaming the node output behind it, and copying it
// into another chart.

#include "chart/GraphSeriesObject.h"

#include "chart/AlertFormRenames.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Globals.h"
#include "model/Node.h"
#include "model/ObjectModule.h"
#include "model/OutputObject.h"
#include "model/OutputObjectUtils.h"
#include "model/datacluster.h"

namespace corv {

namespace {

rt::Variant nameOf(const QString& unique) { return rt::Variant::fromString(unique); }

// The unique names of the columns a series shows in each data cluster, in column order: main,
// high, low and open (each only with its display name), then the extra columns.
QStringList linkedColumns(const GraphSeriesObject& s)
{
    QStringList out{s.uniquename};
    if (!s.highname.isEmpty())
        out << s.HighUniqueName;
    if (!s.lowname.isEmpty())
        out << s.LowUniqueName;
    if (!s.openname.isEmpty())
        out << s.OpenUniqueName;
    for (int32_t k = 1; k <= s.ExtraColumnCount; ++k)
        out << s.GetExtraColUniqueName(k);
    return out;
}

} // namespace

std::vector<std::shared_ptr<OutputObject>> GraphSeriesObject::GetOutObjsFromDataCluster(
    const std::shared_ptr<datacluster>& data) const
{
    CORV_PROC("GraphSeriesObject", "GetOutObjsFromDataCluster");
    std::vector<std::shared_ptr<OutputObject>> out;
    for (const QString& unique : linkedColumns(*this))
        out.push_back(data->InputSource(nameOf(unique)));
    return out;
}

void GraphSeriesObject::removefromdatacluster(const std::shared_ptr<datacluster>& data) const
{
    CORV_PROC("GraphSeriesObject", "removefromdatacluster");
    for (const QString& unique : linkedColumns(*this))
        data->RemoveInput(nameOf(unique));
}

void GraphSeriesObject::Rename(const QString& NewName, int32_t)
{
    CORV_PROC("GraphSeriesObject", "Rename");
    LineName = NewName;
    const int16_t inpos = graph->data->GetInputPosition(uniquename);
    const auto& q1 = QORTEX1::globals();
    auto* alerts = dynamic_cast<AlertFormRenames*>(Qortex2::globals().Alertform.data());
    for (int32_t j = 1; j <= graph->DataClusters.count(); ++j) {
        const auto& dc = graph->DataClusters.item(j);
        const auto outobj = dc->InputSource(rt::Variant::fromLong(inpos));
        if (!outobj || !outobj->Source)
            err::raise(91);
        const int32_t passId = ObjectModule::NewPropagateNameChangeId();
        Node& source = *outobj->Source;
        dc->OBJ_PropagateNameChange(NewName, outobj->GeneralName().toString(), source.uniqueid, passId);
        if (source.Object_Type == ObjType::kAlert) {
            if (q1.AlertFormLoaded && alerts)
                alerts->Rename_Alerts(NewName, graph->uniqueid, source.uniqueid);
            source.name = NewName;
        } else if (source.Object_Type == ObjType::kTradingStrategy || source.Object_Type == ObjType::kPrediction) {
            if (q1.AlertFormLoaded && alerts)
                alerts->Rename_OrderStrategy(NewName, graph->uniqueid, source.uniqueid);
        }
    }
}

void GraphSeriesObject::CopyTo(GraphSeriesHost& destgraph, float destsubgraph, int16_t formatflag) const
{
    CORV_PROC("GraphSeriesObject", "CopyTo");
    const auto copyOf = [](const std::shared_ptr<datacluster>& dc, const QString& unique) {
        return OutputObjMod::DuplicateOutputObject(dc->InputSource(nameOf(unique)), 0);
    };
    SeriesOutputs outobjs;
    for (int32_t j = 1; j <= graph->DataClusters.count(); ++j) {
        const auto& dc = graph->DataClusters.item(j);
        std::vector<std::shared_ptr<OutputObject>> entry{copyOf(dc, uniquename)};
        if (!highname.isEmpty() && !lowname.isEmpty()) {
            entry.push_back(copyOf(dc, HighUniqueName));
            entry.push_back(copyOf(dc, LowUniqueName));
            if (!openname.isEmpty()) {
                entry.push_back(copyOf(dc, OpenUniqueName));
                for (int32_t k = 1; k <= ExtraColumnCount; ++k)
                    entry.push_back(copyOf(dc, GetExtraColUniqueName(k)));
            }
        }
        outobjs.push_back(std::move(entry));
    }
    destgraph.Add(outobjs, formatflag, DesiredLineType, LineColor, destsubgraph, 0, 0, *this);
}

} // namespace corv
