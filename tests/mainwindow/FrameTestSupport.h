#pragma once
// The main window under test: a fresh program context with the settings of a first run, a
// recording start-up (MainEnd ends nothing), a scripted message box and error dialog, and chart
// calls that record what the frame asks of its chart windows.

#include "../core/program/FakeStartupSteps.h"
#include "../core/settings/SettingsTestSupport.h"

#include "chart/Graph_Window.h"
#include "core/helpers/Globals.h"
#include "core/program/ScriptedErrorDialog.h"
#include "core/settings/MainSettings.h"
#include "core/startup/StartupState.h"
#include "core/ui/MessageBox.h"
#include "mainwindow/ChartCalls.h"
#include "mainwindow/Mainform.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QToolBar>

#include <functional>
#include <map>
#include <memory>

namespace corv::test {

// Runs `act` on the next modal W once it shows, without holding up the event loop before then
// (a command may let the message loop run before its dialog shows).
template <class W>
void whenModalShows(std::function<void(W*)> act)
{
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (W* w = dynamic_cast<W*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(w);
        }
    });
    timer->start(10);
}


class RecordingChartCalls : public ChartCalls {
public:
    // What a test says of a chart's selection, clipboard and zooms in place of the chart's own
    // collections (charts opened here hold no series).
    struct Selection {
        int16_t series = 0;
        int32_t drawings = 0;
        int16_t clipboard = 0;
        int32_t zooms = 0;
        int16_t type = -1;
    };
    std::map<const Graph_Window*, Selection> selections;
    Selection& selection(const Graph_Window* g) { return selections[g]; }
    MenuRules::ChartState menuState(Graph_Window& g) override
    {
        MenuRules::ChartState s = ChartCalls::menuState(g);
        if (const auto it = selections.find(&g); it != selections.end()) {
            s.GraphSelections = it->second.series;
            s.GraphUserAnnotationSelections = it->second.drawings;
            s.GraphClipBoard = it->second.clipboard;
            s.GraphZooms = it->second.zooms;
            s.selectedType = it->second.series == 1 ? it->second.type : int16_t(-1);
        }
        return s;
    }

    QStringList calls;
    Mainform* main = nullptr;
    bool dependency = false;
    bool exportFound = true;
    std::function<void(Graph_Window&)> onRefresh;

    static QString nameOf(Graph_Window& g) { return g.windowTitle(); }
    // A chart file opens by its name: the chart is named after it.
    bool FileOpen(Graph_Window& g, const QString& file, const QString&, bool showFlag, bool) override
    {
        if (!QFileInfo(file).isFile())
            return false;
        g.GraphFileName = file;
        g.GraphName = QFileInfo(file).completeBaseName();
        g.frequency = 6;
        g.setWindowTitle(g.GraphName);
        if (showFlag)
            g.show();
        return true;
    }
    void Setup_Cursor_Mode(Graph_Window& g, bool) override { calls << "Setup_Cursor_Mode " + nameOf(g); }
    void Set_Cursor(Graph_Window& g) override { calls << "Set_Cursor " + nameOf(g); }
    // The chart steps back one zoom and, as its last step, switches the cursor mode back.
    void GraphZoomOut(Graph_Window& g) override
    {
        calls << "GraphZoomOut " + nameOf(g);
        if (auto& zooms = selection(&g).zooms; zooms > 0)
            --zooms;
        main->Setup_Cursor_Mode(4);
    }
    void UnselectAll(Graph_Window& g, bool) override { calls << "UnselectAll " + nameOf(g); }
    void Form_Activate(Graph_Window& g) override { calls << "Form_Activate " + nameOf(g); }
    void zzz_Graph_Update(Graph_Window& g, bool data, bool, bool, bool, const QString& text) override
    {
        calls << QStringLiteral("zzz_Graph_Update %1 %2 recalc=%3 \"%4\"")
                     .arg(nameOf(g))
                     .arg(data)
                     .arg(QORTEX1::globals().GlobalRecalculateFlag)
                     .arg(text);
        if (onRefresh)
            onRefresh(g);
    }
    void zzz_graph_OBJ_RefreshNames(Graph_Window& g, bool unique) override
    {
        calls << QStringLiteral("zzz_graph_OBJ_RefreshNames %1 %2").arg(nameOf(g)).arg(unique);
    }
    void markFilesForRefresh(Graph_Window& g) override { calls << "markFilesForRefresh " + nameOf(g); }
    bool TickerChange(Graph_Window& g, const QString& s) override
    {
        calls << "TickerChange " + nameOf(g) + " " + s;
        return true;
    }
    bool DLLExport(Graph_Window& g, const QString& d, double) override
    {
        calls << "DLLExport " + nameOf(g) + " " + d;
        return exportFound;
    }
    bool OmegaImportDependency(Graph_Window&, const QString&, const QString&) override { return dependency; }
    void EditCut(Graph_Window& g) override { calls << "EditCut " + nameOf(g); }
    void EditCopy(Graph_Window& g) override { calls << "EditCopy " + nameOf(g); }
    void EditPaste(Graph_Window& g) override { calls << "EditPaste " + nameOf(g); }
    bool FileSave(Graph_Window& g, const QString& f) override
    {
        calls << "FileSave " + nameOf(g) + " " + f;
        return true;
    }
    void Add(Graph_Window& g, const rt::Variant& outobjs, bool format, int16_t style, int32_t color, float subgraph,
             bool, bool skip) override
    {
        calls << QStringLiteral("Add %1 %2 format=%3 style=%4 color=%5 subgraph=%6 skip=%7")
                     .arg(nameOf(g), outobjs.toString())
                     .arg(format)
                     .arg(style)
                     .arg(color, 6, 16, QLatin1Char('0'))
                     .arg(subgraph)
                     .arg(skip);
    }
};

class FrameTest : public SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        steps = std::make_shared<FakeStartupSteps>();
        ctx.context().setService<startup::StartupSteps>(steps);
        boxes = ui::ScriptedMessageBox::install();
        errors = err::ScriptedErrorDialog::install();
        chart = std::make_shared<RecordingChartCalls>();
        ctx.context().setService<ChartCalls>(chart);
        QORTEX1::settingsDefaults();
        QORTEX1::StartupGlobals& s = QORTEX1::startupGlobals();
        s.ini_read_flag = QORTEX1::INI_Read();
        s.DeskTopLeft = 0;
        s.DeskTopTop = 0;
        s.DeskTopWidth = 19200;
        s.DeskTopHeight = 14400;
        s.MSGBOXTITLE = QStringLiteral("Corvane Trader");
    }
    void TearDown() override
    {
        main.reset();
        SettingsTest::TearDown();
    }

    // The main window loaded (and shown, as the start-up shows it later).
    Mainform& load(bool show = true)
    {
        main = std::make_unique<Mainform>();
        main->channelName = QStringLiteral("CorvFrameTest%1").arg(QCoreApplication::applicationPid());
        chart->main = main.get();
        main->MDIForm_Load();
        if (show) {
            main->show();
            QApplication::processEvents();
        }
        return *main;
    }

    // A chart window named `name`, shown and active.
    Graph_Window* openChart(const QString& name)
    {
        Graph_Window* g = main->newChartWindow();
        g->GraphName = name; // the window's load names it after its chart
        g->frequency = 6;     // a daily chart
        g->setWindowTitle(name);
        g->GraphLoaded = true;
        g->parentWidget()->show();
        main->mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(g->parentWidget()));
        return g;
    }

    QAction* item(const char* name) const { return main->action(QLatin1String(name)); }

    std::shared_ptr<FakeStartupSteps> steps;
    std::shared_ptr<ui::ScriptedMessageBox> boxes;
    std::shared_ptr<err::ScriptedErrorDialog> errors;
    std::shared_ptr<RecordingChartCalls> chart;
    std::unique_ptr<Mainform> main;
};

} // namespace corv::test
