#include "chart/GraphZoomObject.h"

#include "chart/ChartSavedForm.h"
#include "chart/Graph_Window.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Globals.h"
#include "core/rt/Convert.h"
#include "core/rt/VArray.h"
#include "model/ObjectModule.h"

namespace corv {

namespace {

const QString kWhere = QStringLiteral("graphzoom setup");

// The bar frequency of the chart being read (0 when none is being read).
double currentChartFrequency()
{
    const auto* chart = dynamic_cast<const Graph_Window*>(QORTEX1::globals().CurrentChart.data());
    return chart ? chart->frequency : 0.0;
}

} // namespace

rt::Variant GraphZoomObject::propertyarray() const
{
    CORV_PROC("GraphZoomObject", "propertyarray[Get]");
    rt::VArray a = rt::VArray::propertyArray(12);
    a.item(1) = rt::Variant::fromLong(ObjectModule::kMarker);
    a.item(2) = rt::Variant::fromInteger(kObjectType);
    a.item(3) = rt::Variant::fromDouble(kVersion);
    a.item(6) = rt::Variant::fromDouble(MaxX);
    a.item(7) = rt::Variant::fromDouble(MinX);
    a.item(10) = rt::Variant::fromBoolean(NoScroll);
    a.item(11) = rt::Variant::fromLong(MaxXRow);
    a.item(12) = rt::Variant::fromLong(MinXRow);
    return rt::Variant::fromArray(std::move(a));
}

void GraphZoomObject::setPropertyarray(const rt::Variant& saved)
{
    CORV_PROC("GraphZoomObject", "propertyarray[Let]");
    if (!chartdetail::acceptChartForm(saved, kObjectType, {1, 1.1, 1.2}, kWhere))
        return;
    const double version = chartdetail::formVersion(saved);
    GraphZoomObject r = *this;
    const int32_t last = version >= 1.2 ? 12 : version >= 1.1 ? 10 : 7;
    if (!chartdetail::readChartForm(saved, last, kWhere, [&](const rt::VArray& a) {
            r.MaxX = a.get(6).toDouble();
            r.MinX = a.get(7).toDouble();
            r.NoScroll = version >= 1.1 && a.get(10).toBool();
            if (version < 1.2) {
                // Older entries of intraday charts kept rows in the X values.
                if (currentChartFrequency() > 6) {
                    r.MaxXRow = rt::CLng(r.MaxX);
                    r.MinXRow = rt::CLng(r.MinX);
                    r.MaxX = 0;
                    r.MinX = 0;
                }
            } else {
                r.MaxXRow = a.get(11).toLong();
                r.MinXRow = a.get(12).toLong();
                if (r.MaxXRow == 0 && r.MinXRow == 0) {
                    r.MaxXRow = rt::CLng(r.MaxX);
                    r.MinXRow = rt::CLng(r.MinX);
                }
            }
        }))
        return;
    *this = r;
}

} // namespace corv
