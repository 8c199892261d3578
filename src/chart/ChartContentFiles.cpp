// The chart's links to the real-time data sources of other instruments that the nodes of its
// shown page use: collected anew after every change of its series, registered before the old
// registrations are withdrawn so that the chart stays registered throughout.

#include "chart/ChartDocument.h"

#include "core/err/ProcFrame.h"
#include "core/helpers/Globals.h"
#include "data/DataFileLinks.h"
#include "data/FileObject.h"
#include "model/Node.h"
#include "model/datacluster.h"

namespace corv {

void ChartDocument::zzz_Revise_OtherInstrumentDataCollection()
{
    CORV_PROC("Graph_Window", "zzz_Revise_OtherInstrumentDataCollection");
    auto& q = QORTEX1::globals();
    q.FileCollect_RealTime_FileObjs = std::make_shared<rt::Collection>();
    q.FileCollect_RealTime_FileObjs_Flag = true;
    if (data)
        data->OBJ_FileCollect(++q.FileCollectIDCount);
    q.FileCollect_RealTime_FileObjs_Flag = false;
    std::vector<std::shared_ptr<Node>> collected;
    for (const auto& v : *q.FileCollect_RealTime_FileObjs)
        if (auto n = std::dynamic_pointer_cast<Node>(v.isObject() ? v.object() : nullptr))
            collected.push_back(std::move(n));
    QObject* chart = chartObject();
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

} // namespace corv
