// The chart window's recalculation of its data (the rules are ChartRecalc's) and the least form
// of its retrain check.

#include "chart/ChartRecalc.h"
#include "chart/Graph_Window.h"

#include "core/err/ProcFrame.h"

namespace corv {

bool Graph_Window::zzz_Graph_UpdateData(bool ForceRetrainAllChartPagesFlag, const QString& recenteventtext,
                                        const QString& ticker, bool RecalcFlag)
{
    ChartRecalcView view;
    view.Files = &Files;
    view.DataClusters = &DataClusters;
    view.data = GraphSeriesHost::data;
    view.datanumber = datanumber;
    view.file_pnt = file_pnt;
    view.HasOtherInstrumentFiles = !OtherInstrumentFiles.isEmpty();
    view.series = &series;
    view.uniqueid = uniqueid;
    view.FirstDateLoadedFlag = FirstDateLoadedFlag;
    view.FirstDateLoaded = FirstDateLoaded;
    view.LastDateLoadedFlag = LastDateLoadedFlag;
    view.LastDateLoaded = LastDateLoaded;
    view.ActualfirstDateLoaded = &ActualfirstDateLoaded;
    view.ActuallastDateLoaded = &ActuallastDateLoaded;
    view.keepAllPages = !ActiveOrders_StrategyUniqueID.isEmpty() || PortfolioFlag || AlertCount != 0 ||
                        LoadAllChartPagesFlag;
    view.loadedAndShown = [this] { return GraphLoaded && isVisible(); };
    view.unloading = [this] { return UnloadingFlag; };
    view.retrainRebacktest = [this](const RetrainRequest& r) {
        return zzz_retrain_rebacktest(r.ask_user_flag, r.all_chart_pages_flag, r.event_text, r.optimize_choice,
                                      r.include_predictions_flag);
    };
    return ChartRecalc::UpdateData(view, ForceRetrainAllChartPagesFlag, recenteventtext, ticker, RecalcFlag);
}

} // namespace corv
