// The chart's part in two walks of the node protocol (a time-zone change, a data-file
// collection), and its links to the real-time data sources of other instruments that the nodes
// of its shown page use: collected anew after every change of its series, registered before the
// old registrations are withdrawn so that the chart stays registered throughout.

#include "chart/ChartDocument.h"

#include "chart/ChartAlertForm.h"
#include "chart/GraphZoomObject.h"
#include "model/OutputObject.h"

#include "core/err/ProcFrame.h"
#include "core/helpers/Globals.h"
#include "data/DataFileLinks.h"
#include "data/FileObject.h"
#include "model/Node.h"
#include "model/datacluster.h"

namespace corv {

bool ChartDocument::OBJ_TimeZoneChange(double UserTimeZoneDiff, int32_t UserTimeZoneIdCount, bool ChartOpenFlag)
{
    CORV_PROC("Graph_Window", "OBJ_TimeZoneChange");
    if (UserTimeZoneIdCount == LastUserTimeZoneIdCount)
        return false;
    LastUserTimeZoneIdCount = UserTimeZoneIdCount;
    bool result = false;
    for (int32_t p = 1; p <= DataClusters.count(); ++p) {
        if (p <= Files.count() && Files.item(p) && Files.item(p)->SaveDataValues != 0)
            continue;
        const auto& dc = DataClusters.item(p);
        for (int16_t i = 1; i <= dc->NumberInputs(); ++i)
            if (dc->InputSources(rt::Variant::fromLong(i))->OBJ_TimeZoneChange(UserTimeZoneDiff, UserTimeZoneIdCount))
                result = true;
    }
    if (frequency > 6) {
        for (const auto& z : GraphZooms) {
            z->MinX += UserTimeZoneDiff;
            z->MaxX += UserTimeZoneDiff;
        }
    }
    if (result)
        zzz_graph_OBJ_RefreshNames(false);
    if (!ChartOpenFlag)
        if (auto* alerts = dynamic_cast<ChartAlertForm*>(Qortex2::globals().Alertform.data()))
            alerts->TimeZoneChange(uniqueid, UserTimeZoneDiff);
    ChangesMade = true;
    return result;
}

void ChartDocument::OBJ_FileCollect(int32_t LocalFileCollectIDCount)
{
    CORV_PROC("Graph_Window", "OBJ_FileCollect");
    for (const auto& f : Files)
        f->OBJ_FileCollect(LocalFileCollectIDCount);
    if (data)
        data->OBJ_FileCollect(LocalFileCollectIDCount);
}

void ChartDocument::zzz_Revise_OtherInstrumentDataCollection()
{
    CORV_PROC("Graph_Window", "zzz_Revise_OtherInstrumentDataCollection");
    auto& q = QORTEX1::globals();
    q.FileCollect_RealTime_FileObjs = std::make_shared<rt::Collection>();
    q.FileCollect_RealTime_FileObjs_Flag = true;
    if (data)
        data->OBJ_FileCollect(++q.FileCollectIDCount);
    q.FileCollect_RealTime_FileObjs_Flag = false;
    rt::KeyedList<std::shared_ptr<Node>> collected;
    for (const auto& v : *q.FileCollect_RealTime_FileObjs)
        if (auto n = std::dynamic_pointer_cast<Node>(v.isObject() ? v.object() : nullptr))
            collected.add(std::move(n));
    QObject* chart = graphLinkObject();
    if (chart) {
        for (const auto& n : collected)
            if (auto* f = dynamic_cast<FileObject*>(n.get()))
                AddGraphLink(*f, chart);
        for (const auto& n : OtherInstrumentFiles)
            if (auto* f = dynamic_cast<FileObject*>(n.get()))
                RemoveGraphLink(*f, chart);
    }
    OtherInstrumentFiles = std::move(collected);
    q.FileCollect_RealTime_FileObjs = std::make_shared<rt::Collection>();
}

QObject* ChartDocument::graphLinkObject() { return chartObject(); }

} // namespace corv
