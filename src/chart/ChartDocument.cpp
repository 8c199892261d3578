// The chart document's quiet defaults of the steps its window supplies.

#include "chart/ChartDocument.h"

#include "chart/GraphSeriesObject.h"
#include "chart/GraphUserAnnotation.h"
#include "core/helpers/Globals.h"

namespace corv {

const std::shared_ptr<OutputObject>& CatalogueItem::first() const
{
    static const std::shared_ptr<OutputObject> none;
    if (!isGroup)
        return ref;
    return group.empty() ? none : group.front();
}

ChartDocument::ChartDocument() = default;
ChartDocument::~ChartDocument() = default;

void ChartDocument::takeDefaultLook()
{
    const auto& q = QORTEX1::globals();
    axes_color = q.DefaultForeColor;
    background_color = q.DefaultBackColor;
    grid_color = q.DefaultGridColor;
    price_color = q.DefaultPriceColor;
    volume_color = q.DefaultVolumeColor;
    xaxisgridflag = q.DefaultXaxisGridFlag;
    yaxisgridflag = q.DefaultYaxisGridFlag;
}

void ChartDocument::zzz_Graph_Update(bool, bool, bool, bool, const QString&) {}
void ChartDocument::AutoSave() {}
void ChartDocument::menu_update() {}
void ChartDocument::zzz_AxesProportions_Update() {}
bool ChartDocument::graphZoomMode() const { return false; }
void ChartDocument::setArrowCursor(int16_t) {}
void ChartDocument::setAllowDataHotSpots(bool) {}
void ChartDocument::zzz_Update_DataView_Colors(const QString&) {}
bool ChartDocument::lastBarInProgress(int32_t) const { return false; }

void ChartDocument::GetActiveSharesAndOrderFlag(int32_t, int32_t& shares, int16_t& ordersFlag)
{
    shares = 0;
    ordersFlag = 0;
}

QString ChartDocument::InputBox(const QString&, const QString&, const QString&, int16_t) { return {}; }
void ChartDocument::setCaption(const QString&) {}
QObject* ChartDocument::chartObject() { return nullptr; }
std::vector<ChartDocument*> ChartDocument::otherCharts() { return {}; }

} // namespace corv
