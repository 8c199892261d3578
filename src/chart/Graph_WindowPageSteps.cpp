// The chart window's steps of the chart's page operations: the status caption in the main
// window's status bar, the window repaint, the real-time price positions of the pages' data
// sources, the object the chart registers on data sources, the shown page's data source, and what
// the re-creation of data sources reads of the chart while it is the current chart.

#include "chart/ChartFrame.h"
#include "chart/Graph_Window.h"

#include "core/err/Guard.h"
#include "core/err/ProcFrame.h"
#include "data/InstrumentObject.h"

namespace corv {

void Graph_Window::statusCaption(const QString& text)
{
    if (text.isEmpty())
        chartFrame().hideStatusCaption();
    else
        chartFrame().showStatusCaption(text);
}

void Graph_Window::repaintWindow() { repaint(); }

void Graph_Window::zzz_PreSetup_DynamicBars()
{
    CORV_PROC("Graph_Window", "zzz_PreSetup_DynamicBars");
    const size_t n = size_t(Files.count()) + 1;
    for (auto* table : {&PageRTFileUniqueId, &PageOpenPriceIndex, &PageHighPriceIndex, &PageLowPriceIndex,
                        &PagePriceIndex})
        table->assign(n, 0);
    LastBarInProgressFlags.assign(n, false);
    PageLastFullBarServerTime.assign(n, 0.0);
    // A lookup that fails (or a data source that is no instrument) leaves its entry 0.
    for (int32_t p = 1; p <= Files.count(); ++p) {
        auto* inst = dynamic_cast<InstrumentObject*>(Files.item(p).get());
        if (!inst)
            continue;
        const size_t i = size_t(p);
        err::ignoreErrors([&] { PageRTFileUniqueId[i] = inst->GetRealTimeFileObjUniqueId(); },
                          [&] { PageOpenPriceIndex[i] = inst->GetRealTimeFileObjRTPriceIndex("Open").toLong(); },
                          [&] { PageHighPriceIndex[i] = inst->GetRealTimeFileObjRTPriceIndex("High").toLong(); },
                          [&] { PageLowPriceIndex[i] = inst->GetRealTimeFileObjRTPriceIndex("Low").toLong(); },
                          [&] { PagePriceIndex[i] = inst->GetRealTimeFileObjRTPriceIndex("Close").toLong(); });
    }
}

QObject* Graph_Window::graphLinkObject() { return realTimeLink_; }

void Graph_Window::setCurrentPageSource(const std::shared_ptr<Node>& source) { file_pnt = source; }

double Graph_Window::chartFrequency() const { return frequency; }
bool Graph_Window::chartAfterHoursFlag() const { return AfterHoursFlag != 0; }
QString Graph_Window::chartFileName() const { return GraphFileName; }
double Graph_Window::chartFirstDateLoaded() const { return FirstDateLoaded; }

namespace {

std::vector<std::shared_ptr<Node>> listOf(const rt::KeyedList<std::shared_ptr<Node>>& nodes)
{
    std::vector<std::shared_ptr<Node>> out;
    for (const auto& n : nodes)
        out.push_back(n);
    return out;
}

} // namespace

std::vector<std::shared_ptr<Node>> Graph_Window::chartFiles() const { return listOf(Files); }
std::vector<std::shared_ptr<Node>> Graph_Window::chartOtherInstrumentFiles() const
{
    return listOf(OtherInstrumentFiles);
}

} // namespace corv
