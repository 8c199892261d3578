#pragma once
// The recalculation of a chart's data: the data cluster of every chart page, or of the shown
// page only, refreshed over the chart's loaded dates so that the node graph behind the chart is
// evaluated again (one pass id per cycle, so a node reached from several pages or series is
// evaluated once). Around it: the pages' input-used flags kept in line with the series (an input
// of a hidden series is not computed on any page), the real-time server loaded and its "Cancel
// All" state cleared, the date range widened when it left the shown page empty, and data changes
// that invalidate trained predictions or back-tested strategies handed to the retrain check, the
// whole recalculation repeated after a retrain. It draws nothing.
//
// All pages are computed while the chart keeps every page computed (active strategies, the
// portfolio view, alerts, or LoadAllChartPagesFlag); otherwise only the shown page.

#include "core/rt/KeyedList.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace corv {

class datacluster;
class GraphSeriesObject;
class Node;

// The arguments of the chart's retrain check (zzz_retrain_rebacktest).
struct RetrainRequest {
    bool ask_user_flag = false;
    bool all_chart_pages_flag = false;
    QString event_text;
    int16_t optimize_choice = 0;
    bool include_predictions_flag = false;
};

// The chart as its recalculation sees it: the chart window's state and the members it calls.
struct ChartRecalcView {
    // One data source and one data cluster per chart page, in page order.
    const rt::KeyedList<std::shared_ptr<Node>>* Files = nullptr;
    const rt::KeyedList<std::shared_ptr<datacluster>>* DataClusters = nullptr;
    // The shown page: its cluster, number and data source.
    std::shared_ptr<datacluster> data;
    int32_t datanumber = 0;
    std::shared_ptr<Node> file_pnt;
    bool HasOtherInstrumentFiles = false;
    const rt::KeyedList<std::shared_ptr<GraphSeriesObject>>* series = nullptr;
    int32_t uniqueid = 0;
    bool FirstDateLoadedFlag = false;
    double FirstDateLoaded = 0;
    bool LastDateLoadedFlag = false;
    double LastDateLoaded = 0;
    // Written: the range this recalculation uses (set at its start, widened by the fallback).
    double* ActualfirstDateLoaded = nullptr;
    double* ActuallastDateLoaded = nullptr;
    // The chart keeps every page computed.
    bool keepAllPages = false;
    // GraphLoaded and the window shown; UnloadingFlag (asked after each page's refresh).
    std::function<bool()> loadedAndShown;
    std::function<bool()> unloading;
    // The retrain check: true when it retrained or re-back-tested something (recalculate again).
    std::function<bool(const RetrainRequest&)> retrainRebacktest;
};

namespace ChartRecalc {

// Graph_Window.zzz_Graph_UpdateData: true when a cycle's last cluster refresh reported changed
// values; false for a chart without pages or one unloaded during the call. A non-empty ticker
// limits the recalculation to pages of that symbol (exact match).
bool UpdateData(const ChartRecalcView& chart, bool ForceRetrainAllChartPagesFlag, const QString& recenteventtext,
                const QString& ticker, bool RecalcFlag);

// Brings the pages' input-used flags into line: an input flagged differently on some pages
// becomes used on all, then each column of a series placed on the graph control is flagged with
// the series' visibility on every page.
void AlignInputUsedFlags(const rt::KeyedList<std::shared_ptr<datacluster>>& DataClusters, const datacluster& data,
                         const rt::KeyedList<std::shared_ptr<GraphSeriesObject>>& series);

} // namespace ChartRecalc

// The ticker of a chart page's data source (data file, merged or synthetic instrument); empty for
// another node.
QString dataSourceSymbol(const Node* source);

} // namespace corv
