// The frame's command box and its deferred TradeStation requests, the message queue and the
// real-time timer.
#include "mainwindow/Mainform.h"

#include "adapters/link/TradeStationLink.h"
#include "chart/Graph_Window.h"
#include "core/err/Guard.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Globals.h"
#include "core/helpers/Paths.h"
#include "core/helpers/Progress.h"
#include "core/program/Mssch.h"
#include "core/platform/FileSys.h"
#include "core/startup/StartupState.h"
#include "core/ui/MessageBox.h"
#include "data/CatalogueDirectories.h"
#include "data/FileModule.h"
#include "data/GetFiles.h"
#include "mainwindow/ChartCalls.h"
#include "mainwindow/CommandRules.h"
#include "model/ObjectModule.h"
#include "realtime/FeedWindows.h"
#include "realtime/RealTime.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTextStream>


namespace corv {

namespace {

// The request texts from the bridge: trimmed of blanks, then of trailing NULs.
QStringList bridgeInfo()
{
    QStringList info = adapters::OmegaImportInfo32();
    for (QString& s : info)
        s = QORTEX1::cleanImportText(s);
    return info;
}

void refreshEveryChart(const QList<Graph_Window*>& charts)
{
    for (Graph_Window* c : charts)
        err::ignoreErrors([c] { chartCalls().zzz_Graph_Update(*c, true, false, false, false, QString()); });
}

// The third line of a ticker's look-back file; none when the file does not open or is shorter.
std::optional<QString> lookbackLine(const QString& ticker)
{
    QFile f(QORTEX1::omegaLookbackFile(ticker));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    QTextStream in(&f);
    QString line;
    for (int i = 0; i < 3; ++i) {
        if (in.atEnd())
            return std::nullopt;
        line = in.readLine();
    }
    return line;
}

} // namespace

void Mainform::Text2_Change()
{
    CORV_PROC("Mainform", "Text2_Change");
    const QString text = Text2->text();
    if (text.isEmpty())
        return; // the box's own clearing
    const CommandRules::Parsed p = CommandRules::parse(text);
    switch (p.command) {
    case CommandRules::Command::RTProc:
        if (auto* feed = dynamic_cast<RTKVXFeed*>(QORTEX1::globals().RTLink.data()))
            if (feed->pollingEnabled)
                feed->GetData();
        break;
    case CommandRules::Command::InformCD:
        FileModule::RescanCD();
        refreshEveryChart(chartWindows());
        break;
    case CommandRules::Command::Export:
        Timer1->setInterval(1);
        Timer1->setEnabled(true);
        TradeStation5 = p.TradeStation5;
        if (p.exportDate)
            TradeStationExportDate = *p.exportDate;
        break;
    case CommandRules::Command::Import:
    case CommandRules::Command::Setup:
        Timer1->setInterval(p.code);
        Timer1->setEnabled(true);
        TradeStation5 = p.TradeStation5;
        break;
    case CommandRules::Command::KVXFeed: {
        QString category = QStringLiteral("There is no way this will every match a category");
        GetFiles::GetKVXFeedFiles(category);
        FileModule::SetPathInstruments();
        break;
    }
    case CommandRules::Command::None:
        break;
    }
    Text2->setText(QString());
}

void Mainform::Timer1_Timer()
{
    CORV_PROC("Mainform", "Timer1_Timer");
    Timer1->setEnabled(false);
    serveRequest(Timer1->interval());
}

void Mainform::answerDone()
{
    if (TradeStation5)
        adapters::KVXrdImportDone32();
    else if (auto link = FileModule::globals().omegaLink)
        link->importDone();
}

void Mainform::answerLookback(qint16 value)
{
    if (TradeStation5)
        adapters::KVXrdLookback32(value);
    else if (auto link = FileModule::globals().omegaLink)
        link->setLookback(value);
}

bool Mainform::takeFocus()
{
    if (!isVisible() || QApplication::activeModalWidget())
        return false;
    activateWindow();
    return true;
}

void Mainform::serveRequest(int code)
{
    if (code == 3) {
        refreshEveryChart(chartWindows());
        FileModule::globals().OmegaImport16Update = -1;
        if (TradeStation5)
            adapters::KVXrdExportDone32();
        else if (auto link = FileModule::globals().omegaLink)
            link->exportDone();
        return;
    }
    if (code != 1 && code != 2)
        return;
    QStringList info;
    if (TradeStation5)
        info = bridgeInfo();
    else if (auto link = FileModule::globals().omegaLink)
        info = link->importInfo();
    while (info.size() < 4)
        info << QString();
    const QString chartName = info[0], symbol = info[1], dataName = info[2], ticker = info[3];
    if (chartName.isEmpty()) {
        answerDone();
        return;
    }
    // A name from another program reaches a path only as a safe name.
    const QString F = QORTEX1::GetOmegaExportFileName(platform::FileSys::safeName(chartName));
    RequestChart r = findRequestChart(F, symbol, code);
    bool answered = false;
    if (r.opened && r.chart) {
        if (!serveChart(r, code, F, dataName, ticker))
            return; // answered already
        if (r.openedHidden) {
            answerDone();
            answered = true;
            waitForFocus(r);
        }
        if (r.openedNow && r.chart)
            if (auto* sub = qobject_cast<QMdiSubWindow*>(r.chart->parentWidget()))
                sub->showMinimized();
    }
    if (!answered)
        answerDone();
}

static bool sameChartFile(const Graph_Window* c, const QString& F)
{
    return c && c->GraphFileName.toUpper() == F.toUpper();
}

Mainform::RequestChart Mainform::findRequestChart(const QString& F, const QString& symbol, int code)
{
    RequestChart r;
    for (Graph_Window* c : chartWindows()) {
        if (sameChartFile(c, F)) {
            r.chart = c;
            r.opened = chartCalls().TickerChange(*c, symbol);
            return r;
        }
    }
    for (const QPointer<Graph_Window>& c : UnloadedForms) {
        if (sameChartFile(c, F)) {
            r.chart = c;
            r.opened = chartCalls().zzz_FileOpenRefresh(*c, symbol, false);
            return r;
        }
    }
    // Opened now, without the user: shown when the frame can take the focus, else hidden.
    Graph_Window* N = newChartWindow();
    r.chart = N;
    r.openedNow = true;
    ObjectModule::globals().MakeFile_NoWarning_Flag = true;
    if (takeFocus()) {
        const bool minimised = isMinimized();
        if (minimised)
            setWindowState(QORTEX1::globals().lastwindowstate == 2 ? Qt::WindowMaximized : Qt::WindowNoState);
        r.opened = chartCalls().FileOpen(*N, F, symbol, true, code == 2);
        if (r.opened)
            N->parentWidget()->show();
        if (minimised)
            setWindowState(Qt::WindowMinimized);
    } else {
        r.opened = chartCalls().FileOpen(*N, F, symbol, false, code == 2);
        UnloadedForms << QPointer<Graph_Window>(N);
        r.openedHidden = true;
    }
    ObjectModule::globals().MakeFile_NoWarning_Flag = false;
    if (!r.opened) {
        // A window whose chart did not open is discarded.
        UnloadedForms.removeAll(QPointer<Graph_Window>(N));
        N->parentWidget()->close();
        r.chart = nullptr;
    }
    return r;
}

bool Mainform::serveChart(const RequestChart& r, int code, const QString& F, const QString& dataName,
                          const QString& ticker)
{
    if (code == 1) {
        if (!chartCalls().DLLExport(*r.chart, dataName, TradeStationExportDate))
            ui::MsgBox(QStringLiteral("The chart '") + F + QStringLiteral("' does not contain the data series '") +
                           dataName + QStringLiteral("'."),
                       ui::vbQuestion | ui::vbOKOnly, QORTEX1::startupGlobals().MSGBOXTITLE);
        return true;
    }
    if (!chartCalls().OmegaImportDependency(*r.chart, dataName, ticker)) {
        answerLookback(0);
        return true;
    }
    const std::optional<QString> line = lookbackLine(ticker);
    if (!line) {
        answerLookback(0);
        answerDone();
        return false;
    }
    // A line that is no number is reported; the request is still answered.
    err::guard([&] { answerLookback(QORTEX1::lookbackFromLine(*line)); });
    return true;
}

void Mainform::waitForFocus(RequestChart& r)
{
    while (!takeFocus()) {
        QORTEX1::DoEventsLog(QStringLiteral("Timer1"));
        // A further request arrived meanwhile: it is served from here.
        if (Timer1->enabled())
            Timer1_Timer();
    }
    if (!r.chart)
        return;
    r.chart->repaint();
    menu_update();
    Tutorial_Update();
    for (qsizetype i = 0; i < UnloadedForms.size(); ++i) {
        if (sameChartFile(UnloadedForms[i], r.chart->GraphFileName)) {
            UnloadedForms.removeAt(i);
            break;
        }
    }
}

// --- message queue and real-time timer

void Mainform::queueMessage(const QString& text)
{
    MsgTimerTxt << text;
    MsgTimer->setEnabled(true);
}

void Mainform::MsgTimer_Timer()
{
    CORV_PROC("Mainform", "MsgTimer_Timer");
    MsgTimer->setEnabled(false);
    if (MsgTimerTxt.isEmpty())
        return;
    ui::MsgBox(MsgTimerTxt.first(), ui::vbInformation | ui::vbOKOnly, QORTEX1::startupGlobals().MSGBOXTITLE);
    MsgTimerTxt.removeFirst();
    MsgTimer->setEnabled(!MsgTimerTxt.isEmpty());
}

void Mainform::TimerRT_Timer()
{
    CORV_PROC("Mainform", "TimerRT_Timer");
    RealTime::RTProcessBuffer();
}

} // namespace corv
