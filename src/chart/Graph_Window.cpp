#include "chart/Graph_Window.h"
#include "model/datacluster.h"
#include "model/OutputObject.h"

#include "chart/ChartFrame.h"
#include "controls/GraphControl.h"
#include "controls/GraphSurface.h"
#include "core/err/ErrorTitleStack.h"
#include "core/err/Guard.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Frequency.h"
#include "core/helpers/Globals.h"
#include "core/helpers/Progress.h"
#include "core/platform/FileSys.h"
#include "core/ui/InputBox.h"
#include "data/FileModule.h"
#include "data/InstType.h"
#include "model/Node.h"
#include "model/ObjectModule.h"

#include <QApplication>
#include <QDynamicPropertyChangeEvent>
#include <QFileInfo>

#include <algorithm>

namespace corv {

Graph_Window::Graph_Window(QWidget* parent) : ui::Guarded<QWidget>(parent)
{
    setObjectName(QStringLiteral("Graph_Window"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    resize(640, 420);
    background_color = 0xFFFFFF;
    Form_Initialize();
    createControls();
    // A zoom box the user dragged in the zoom-in mode.
    Pego1->events.ZoomIn = [this] { err::guard([this] { PEGraph_ZoomIn(); }); };
    // The main window's Full Screen item is checked while the maximised view is open.
    Pego1->events.MaximizedView = [](bool shown) { chartFrame().fullScreenViewShown(shown); };
}

int16_t Graph_Window::Setup(const std::vector<int32_t>& instcol, double freq, float First_Date_Loaded)
{
    CORV_PROC("Graph_Window", "Setup");
    programProgress().setCaption(QStringLiteral("Creating chart ..."));
    if (instcol.empty())
        return 0;
    instruments = instcol;
    Category = InstType::InstCategory(instcol.front());
    frequency = QORTEX1::FrequencyNew_ConvertOldFrequency(freq);
    takeDefaultLook();
    if (First_Date_Loaded != 0) {
        FirstDateLoaded = double(First_Date_Loaded);
        FirstDateLoadedFlag = -1;
    }
    GraphKind = 1;
    NumberSubGraphs = 0;
    ChartMinFrequency = 27;
    for (int32_t index : instcol)
        ChartMinFrequency = std::min(ChartMinFrequency, InstType::record(index).minfrequency);
    QORTEX1::globals().CurrentChart = this;
    std::vector<std::shared_ptr<Node>> files;
    for (int32_t index : instcol)
        files.push_back(InstType::instfileobj(index, frequency, AfterHoursFlag != 0, false, false, FirstDateLoaded));
    SetupPages(files);
    QORTEX1::globals().CurrentChart = nullptr;
    QStringList tickers;
    for (int32_t index : instcol)
        tickers << InstType::record(index).Symbol;
    if (GraphName.isEmpty())
        GraphName = tickers.join(QStringLiteral(", "));
    setWindowTitle(GraphName);
    return 1;
}

void Graph_Window::setCaption(const QString& caption) { setWindowTitle(caption); }

QObject* Graph_Window::chartObject() { return this; }

std::vector<ChartDocument*> Graph_Window::otherCharts()
{
    std::vector<ChartDocument*> out;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* g = dynamic_cast<Graph_Window*>(w); g && g != this)
            out.push_back(g);
    return out;
}

void Graph_Window::AutoSave()
{
    AutoSave(nullptr, QString(), false);
}

void Graph_Window::menu_update()
{
    chartFrame().menu_update();
}

bool Graph_Window::graphZoomMode() const
{
    return pesgraph1 && pesgraph1->ZoomMode();
}

void Graph_Window::setArrowCursor(int16_t value)
{
    if (pesgraph1)
        pesgraph1->setArrowCursor(value);
}

QString Graph_Window::InputBox(const QString& label, const QString& caption, const QString& initial, int16_t help)
{
    return ui::InputBox(label, caption, initial, help, false);
}

bool Graph_Window::event(QEvent* e)
{
    if (e->type() == QEvent::DynamicPropertyChange
        && static_cast<QDynamicPropertyChangeEvent*>(e)->propertyName() == "GDCTradingAction")
        GDCTradingAction = property("GDCTradingAction").toBool() ? int16_t(-1) : int16_t(0);
    return ui::Guarded<QWidget>::event(e);
}

bool Graph_Window::OmegaImportDependency(const QString& dataName, const QString& ticker) const
{
    CORV_PROC("Graph_Window", "OmegaImportDependency");
    // The data source cached for the ticker's instrument; none (0) when the look-up fails.
    const auto id = err::tryRun([&] {
        const auto& instruments = InstType::catalogue().Instruments;
        const int32_t* index = instruments ? instruments->find(ticker) : nullptr;
        return index && *index > 0 ? InstType::InstFileObjUniqueId(*index) : 0;
    });
    const int32_t sourceId = id ? *id : 0;
    const auto& page = GraphSeriesHost::data;
    if (sourceId == 0 || !page)
        return false;
    for (int16_t n = 1; n <= page->NumberInputs(); ++n) {
        const auto input = page->InputSource(rt::Variant::fromInteger(n));
        if (!input || page->InputName(n).compare(dataName, Qt::CaseInsensitive) != 0)
            continue;
        return input->OBJ_FamilyTreeSearch(1, sourceId, ObjectModule::NewFamilyTreeSearchId(), rt::Variant()) != 0;
    }
    return false;
}

} // namespace corv
