// The chart window's state at creation.

#include "chart/Graph_Window.h"

#include "model/ObjectModule.h"


namespace corv {

void Graph_Window::Form_Initialize()
{
    Object_Type = 50;
    uniqueid = ObjectModule::NewUniqueId();
    TickerSelectorBar = -1;
    GraphFlag = -1;
    SnapShotFlag = 0;
    HistoricalFlag = 0;
    PortfolioFlag = 0;
    SnapShotFraction = 0.33f;
    HistoricalFraction = 0.25f;
    PortfolioFraction = 0.25f;
}

} // namespace corv
