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
    if (TradeStation5) {
        info = bridgeInfo();
    } else if (auto link = FileModule::globals().omegaLink) {
        info = link->importInfo();
    }
    while (info.size() < 4)
        info << QString();
    const QString chartName = info[0], symbol = info[1], dataName = info[2], ticker = info[3];
    if (chartName.isEmpty()) {
        answerDone();
        return;
    }
    // A name from another program reaches a path only as a safe name.
    const QString F = QORTEX1::GetOmegaExportFileName(platform::FileSys::safeName(chartName));
    const auto same = [&F](Graph_Window* c) { return c && c->GraphFileName.toUpper() == F.toUpper(); };

    QPointer<Graph_Window> chart;
    bool R = false, openedNow = false, openedHidden = false;
    for (Graph_Window* c : chartWindows()) {
        if (same(c)) {
            chart = c;
            R = chartCalls().TickerChange(*c, symbol);
            break;
        }
    }
    if (!chart) {
        for (const QPointer<Graph_Window>& c : UnloadedForms) {
            if (same(c)) {
                chart = c;
                R = chartCalls().zzz_FileOpenRefresh(*c, symbol, false);
                break;
            }
        }
    }
    if (!chart) {
        Graph_Window* N = newChartWindow();
        chart = N;
        openedNow = true;
        ObjectModule::globals().MakeFile_NoWarning_Flag = true;
        bool shown = false;
        if (takeFocus()) {
            const bool minimised = isMinimized();
            if (minimised)
                setWindowState(QORTEX1::globals().lastwindowstate == 2 ? Qt::WindowMaximized : Qt::WindowNoState);
            R = N->FileOpen(F, symbol, true, code == 2);
            if (R)
                N->parentWidget()->show();
            shown = true;
            if (minimised)
                setWindowState(Qt::WindowMinimized);
        }
        if (!shown) {
            R = N->FileOpen(F, symbol, false, code == 2);
            UnloadedForms << QPointer<Graph_Window>(N);
            openedHidden = true;
        }
        ObjectModule::globals().MakeFile_NoWarning_Flag = false;
    }
    bool answered = false;
    if (R && chart) {
        if (code == 1) {
            if (!chartCalls().DLLExport(*chart, dataName, TradeStationExportDate))
                ui::MsgBox(QStringLiteral("The chart '") + F + QStringLiteral("' does not contain the data series '") +
                               dataName + QStringLiteral("'."),
                           ui::vbQuestion | ui::vbOKOnly, QORTEX1::startupGlobals().MSGBOXTITLE);
        } else {
            if (chartCalls().OmegaImportDependency(*chart, dataName, ticker)) {
                const std::optional<QString> line = lookbackLine(ticker);
                if (!line) {
                    answerLookback(0);
                    answerDone();
                    return;
                }
                // A line that is no number is reported; the request is still answered.
                err::guard([&] { answerLookback(QORTEX1::lookbackFromLine(*line)); });
            } else {
                answerLookback(0);
            }
        }
        if (openedHidden) {
            answerDone();
            answered = true;
            while (!takeFocus()) {
                QORTEX1::DoEventsLog(QStringLiteral("Timer1"));
                if (Timer1->enabled())
                    Timer1_Timer();
            }
            if (chart) {
                chart->repaint();
                menu_update();
                Tutorial_Update();
                for (qsizetype i = 0; i < UnloadedForms.size(); ++i) {
                    if (same(UnloadedForms[i])) {
                        UnloadedForms.removeAt(i);
                        break;
                    }
                }
            }
        }
        if (openedNow && chart)
            if (auto* sub = qobject_cast<QMdiSubWindow*>(chart->parentWidget()))
                sub->showMinimized();
    }
    if (!answered)
        answerDone();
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
