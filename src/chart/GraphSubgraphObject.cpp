#include "chart/GraphSubgraphObject.h"

#include "chart/ChartSavedForm.h"
#include "core/err/ProcFrame.h"
#include "core/rt/VArray.h"
#include "model/ObjectModule.h"

namespace corv {

namespace {
const QString kWhere = QStringLiteral("graphsubgraph setup");
}

rt::Variant GraphSubgraphObject::propertyarray() const
{
    CORV_PROC("GraphSubgraphObject", "propertyarray[Get]");
    rt::VArray a = rt::VArray::propertyArray(12);
    a.item(1) = rt::Variant::fromLong(ObjectModule::kMarker);
    a.item(2) = rt::Variant::fromInteger(kObjectType);
    a.item(3) = rt::Variant::fromDouble(kVersion);
    a.item(6) = rt::Variant::fromInteger(ManualMaxYFlag);
    a.item(7) = rt::Variant::fromInteger(ManualMinYFlag);
    a.item(8) = rt::Variant::fromSingle(ManualMaxYValue);
    a.item(9) = rt::Variant::fromSingle(ManualMinYValue);
    a.item(10) = rt::Variant::fromInteger(logaxisflag);
    a.item(11) = rt::Variant::fromInteger(InvertedAxisFlag);
    a.item(12) = rt::Variant::fromSingle(Proportion);
    return rt::Variant::fromArray(std::move(a));
}

void GraphSubgraphObject::setPropertyarray(const rt::Variant& saved)
{
    CORV_PROC("GraphSubgraphObject", "propertyarray[Let]");
    if (!chartdetail::acceptChartForm(saved, kObjectType, {1, 1.1}, kWhere))
        return;
    const bool withProportion = chartdetail::formVersion(saved) == 1.1;
    GraphSubgraphObject r = *this;
    if (!chartdetail::readChartForm(saved, withProportion ? 12 : 11, kWhere, [&](const rt::VArray& a) {
            r.ManualMaxYFlag = a.get(6).toInteger();
            r.ManualMinYFlag = a.get(7).toInteger();
            r.ManualMaxYValue = a.get(8).toSingle();
            r.ManualMinYValue = a.get(9).toSingle();
            r.logaxisflag = a.get(10).toInteger();
            r.InvertedAxisFlag = a.get(11).toInteger();
            r.Proportion = withProportion ? a.get(12).toSingle() : 0.0f;
        }))
        return;
    *this = r;
}

} // namespace corv
