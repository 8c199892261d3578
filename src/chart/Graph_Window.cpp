#include "chart/Graph_Window.h"

#include "core/err/ErrorTitleStack.h"
#include "core/err/ProcFrame.h"
#include "core/platform/FileSys.h"
#include "controls/GraphControl.h"
#include "data/InstType.h"
#include "model/ObjectModule.h"

#include <QComboBox>
#include <QVBoxLayout>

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
    uniqueid = ObjectModule::NewUniqueId();
    // The graph control fills the window; the selector bar's boxes are not laid out yet.
    background_color = 0xFFFFFF;
    pesgraph1 = new GraphControl(this);
    GraphSeriesHost::pesgraph1 = pesgraph1;
    pesgraph1->setObjectName(QStringLiteral("Pego1"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pesgraph1);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->hide();
    Combo2 = new QComboBox(this);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Combo2->hide();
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
