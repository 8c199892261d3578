// The chart window's state at creation, and the controls its graph set-up and refresh use.

#include "chart/Graph_Window.h"

#include "controls/GraphControl.h"
#include "core/err/Guard.h"
#include "model/ObjectModule.h"

#include <QComboBox>
#include <QFont>
#include <QHBoxLayout>
#include <QTableView>
#include <QVBoxLayout>

namespace corv {

void Graph_Window::Form_Initialize()
{
    Object_Type = 50;
    uniqueid = ObjectModule::NewUniqueId();
    TickerSelectorBar = true;
    GraphFlag = true;
    SnapShotFlag = false;
    HistoricalFlag = false;
    PortfolioFlag = false;
    SnapShotFraction = 0.33f;
    HistoricalFraction = 0.25f;
    PortfolioFraction = 0.25f;
}

// LEAST FORM of the window's layout: the selector boxes above the graph, the views hidden. The
// window's layout with its split bars replaces the layouts made here.
void Graph_Window::zzz_CreateControls()
{
    setWindowTitle(QStringLiteral("Graph Window"));
    setFont(QFont(QStringLiteral("Arial"), 9));
    Panel = new QWidget(this);
    Panel->setObjectName(QStringLiteral("Panel"));
    Combo1 = new QComboBox(Panel);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    Combo2 = new QComboBox(Panel);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Combo2->setEditable(true);
    GraphPanel = new QWidget(Panel);
    GraphPanel->setObjectName(QStringLiteral("GraphPanel"));
    GraphPanel->setAutoFillBackground(true);
    Pego1 = new GraphControl(GraphPanel);
    Pego1->setObjectName(QStringLiteral("Pego1"));
    // A zoom box the user dragged in the zoom-in mode.
    Pego1->events.ZoomIn = [this] { err::guard([this] { PEGraph_ZoomIn(); }); };
    const auto view = [this](const char* name) {
        auto* v = new QTableView(Panel);
        v->setObjectName(QString::fromLatin1(name));
        v->hide();
        return v;
    };
    SnapShotSpread = view("SnapShotSpread");
    HistoricalSpread = view("HistoricalSpread");
    PortfolioSpread = view("PortfolioSpread");

    auto* selector = new QHBoxLayout;
    selector->addWidget(Combo1);
    selector->addWidget(Combo2);
    selector->addStretch(1);
    auto* graph = new QVBoxLayout(GraphPanel);
    graph->setContentsMargins(0, 0, 0, 0);
    graph->addWidget(Pego1);
    auto* panel = new QVBoxLayout(Panel);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->setSpacing(0);
    panel->addLayout(selector);
    panel->addWidget(GraphPanel, 1);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(Panel);
}

} // namespace corv
