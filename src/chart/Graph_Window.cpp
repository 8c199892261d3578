#include "chart/Graph_Window.h"

#include "core/err/ErrorTitleStack.h"
#include "core/err/Guard.h"
#include "core/err/ProcFrame.h"
#include "controls/GraphControl.h"
#include "core/platform/FileSys.h"
#include "data/InstType.h"
#include "model/ObjectModule.h"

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
    background_color = 0xFFFFFF;
    Form_Initialize();
    createControls();
    // A zoom box the user dragged in the zoom-in mode.
    Pego1->events.ZoomIn = [this] { err::guard([this] { PEGraph_ZoomIn(); }); };
}

bool Graph_Window::Setup(const std::vector<int32_t>& instrumentIndexes, double freq, double firstDate)
{
    CORV_PROC("Graph_Window", "Setup");
    if (instrumentIndexes.empty())
        return false;
    instruments = instrumentIndexes;
    frequency = freq;
    FirstDateLoaded = firstDate;
    QStringList tickers;
    for (int32_t index : instruments)
        tickers << InstType::record(index).Symbol;
    GraphName = tickers.join(QStringLiteral(", "));
    setWindowTitle(GraphName);
    return true;
}

bool Graph_Window::OmegaImportDependency(const QString&, const QString&) const
{
    return false;
}

} // namespace corv
