// A chart series handed to the TradeStation bridge (DLLExport) and the export of a spreadsheet
// view (ExportView).

#include "chart/ChartFrame.h"
#include "chart/Graph_Window.h"
#include "chart/ViewExport.h"

#include "adapters/link/TradeStationLink.h"
#include "core/err/Guard.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Globals.h"
#include "core/helpers/Progress.h"
#include "core/rt/Clock.h"
#include "core/rt/DateTime.h"
#include "core/rt/Missing.h"
#include "model/ColumnObject.h"
#include "model/DateColumnObject.h"
#include "model/OutputObject.h"
#include "model/datacluster.h"
#include "realtime/RealTime.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMetaObject>

#include <functional>

namespace corv {

namespace {

constexpr int32_t kMaxRows = 5000;
constexpr double kWaitSeconds = 60;
constexpr int16_t kFeedHub = 6;

// TradeStation's date of a date value: (year - 1900) * 10000 + month * 100 + day.
int32_t tradeStationDate(double d)
{
    return (rt::Year(d) - 1900) * 10000 + rt::Month(d) * 100 + rt::Day(d);
}

// The bar's time as hour * 100 + minute on an intraday chart, -1 on any other.
int32_t tradeStationTime(double d, double frequency)
{
    return frequency > 6 ? rt::Hour(d) * 100 + rt::Minute(d) : -1;
}

// Lets the feed hub deliver late data until `done` holds or a minute has passed.
void waitForFeed(const char* breadcrumb, const std::function<bool()>& done)
{
    rt::Clock& clock = rt::Clock::current();
    const double start = clock.timer();
    auto elapsed = [&] {
        const double d = clock.timer() - start;
        return d < 0 ? d + 86400 : d; // past midnight
    };
    while (!done() && elapsed() < kWaitSeconds) {
        Qortex2::ClearErrorFlag();
        if (QObject* feed = QORTEX1::globals().RTLink.data())
            QMetaObject::invokeMethod(feed, "GetData");
        RealTime::RTProcessBuffer();
        QORTEX1::DoEventsLog(QString::fromLatin1(breadcrumb));
    }
}

} // namespace

bool Graph_Window::DLLExport(const QString& dataname, double TradeStationExportDate)
{
    CORV_PROC("Graph_Window", "DLLExport");
    const QString wanted = dataname.toUpper();
    const auto& shown = GraphSeriesHost::data;
    std::shared_ptr<OutputObject> input;
    for (int32_t i = 1; shown && i <= shown->NumberInputs() && !input; ++i) {
        auto ref = shown->InputSource(rt::Variant::fromLong(i));
        if (ref && ref->name().toUpper() == wanted)
            input = std::move(ref);
    }
    if (!input) {
        if (ExportNamesNotFound.contains(wanted))
            return true;
        ExportNamesNotFound.append(wanted);
        return false;
    }

    const bool bridge = chartFrame().TradeStation5();
    const bool feedHub = QORTEX1::globals().RealTimeServer == kFeedHub;
    const auto& values = input->col;
    const auto& dates = input->IndexCol;
    auto rows = [&] { return values ? values->NumberRows() : 0; };
    if (feedHub && rows() == 0)
        waitForFeed("DLLExport", [&] { return rows() > 0; });
    if (rows() == 0) {
        if (bridge)
            adapters::SetImportValues32(0, 0, 0, 1);
    } else {
        if (feedHub)
            waitForFeed("DLLExport2", [&] { return !dates || dates->row(rows()) >= TradeStationExportDate; });
        int32_t last = rows();
        while (last >= 1 && values->row(last) == kMissingFloat)
            --last;
        const int32_t first = last > kMaxRows ? last - (kMaxRows - 1) : 1;
        for (int32_t k = first; bridge && k <= last; ++k) {
            const double d = dates->row(k);
            adapters::SetImportValues32(tradeStationDate(d), tradeStationTime(d, frequency), values->row(k),
                                        k - first + 1);
        }
    }
    ExportNamesNotFound.removeAll(wanted);
    return true;
}

void Graph_Window::ExportView(int16_t ExportType, int16_t separator, const QString& FileName, QIODevice* filenum,
                              viewexport::LinePrinter* printer)
{
    CORV_PROC("Graph_Window", "ExportView");
    static const char* const kGrids[] = {"SnapShotSpread", "HistoricalSpread", "PortfolioSpread"};
    if (ExportType < 3 || ExportType > 5)
        return;
    const auto* view = findChild<QAbstractItemView*>(QString::fromLatin1(kGrids[ExportType - 3]));
    if (!view || !view->model())
        return; // the window shows no such grid
    const viewexport::GridText grid = viewexport::modelGrid(*view->model());

    if (separator > 3) {
        if (!printer)
            err::raise(482, QStringLiteral("Printer error"));
        viewexport::print(grid, *printer);
        return;
    }
    ProgressObject& progress = programProgress();
    auto percent = [&](int16_t p) { progress.UpdatePercent(p); };
    if (!FileName.isEmpty()) {
        progress.ShowPercent(QStringLiteral("Exporting to ") + FileName);
        QFile own(FileName);
        QIODevice* out = filenum;
        if (!out) {
            if (!own.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                progress.HidePercent();
                err::raise(75, QStringLiteral("Path/File access error: ") + FileName);
            }
            out = &own;
        }
        const bool written = err::tryRun([&] { viewexport::writeText(grid, viewexport::separatorText(separator), *out, percent); });
        out->close();
        progress.HidePercent();
        if (!written)
            err::raise(75, QStringLiteral("Path/File access error: ") + FileName);
        return;
    }
    progress.ShowPercent(QStringLiteral("Exporting to clipboard"));
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) {
        progress.HidePercent();
        err::raise(521, QStringLiteral("Can't open Clipboard"));
    }
    clipboard->clear();
    const QString text = viewexport::clipboardText(grid, percent);
    clipboard->setText(text);
    progress.HidePercent();
}

} // namespace corv
