#include "chart/Graph_Window.h"

#include "core/err/ErrorTitleStack.h"
#include "core/err/ProcFrame.h"
#include "core/platform/FileSys.h"
#include "core/helpers/Frequency.h"
#include "core/helpers/Globals.h"
#include "core/helpers/Progress.h"
#include "data/FileModule.h"
#include "data/InstType.h"
#include "model/Node.h"

#include <QApplication>
#include <algorithm>

#include <QFileInfo>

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
}

bool Graph_Window::FileOpen(const QString& fileName, const QString&, bool showFlag, bool, int, double,
                            const QString&)
{
    CORV_PROC("Graph_Window", "FileOpen");
    const QString real = platform::FileSys::findCaseInsensitive(fileName);
    if (real.isEmpty() || !QFileInfo(real).isFile())
        return false;
    ErrorMod::globals().ErrorFileOpenFileName = real;
    GraphFileName = real;
    GraphName = platform::FileSys::fileName(real);
    setWindowTitle(QFileInfo(real).completeBaseName());
    ErrorMod::globals().ErrorFileOpenFileName.clear();
    if (showFlag)
        show();
    return true;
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
    const auto& q = QORTEX1::globals();
    axes_color = q.DefaultForeColor;
    background_color = q.DefaultBackColor;
    grid_color = q.DefaultGridColor;
    price_color = q.DefaultPriceColor;
    volume_color = q.DefaultVolumeColor;
    xaxisgridflag = q.DefaultXaxisGridFlag;
    yaxisgridflag = q.DefaultYaxisGridFlag;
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

bool Graph_Window::OmegaImportDependency(const QString&, const QString&) const
{
    return false;
}

} // namespace corv
