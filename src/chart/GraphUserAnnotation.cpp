#include "chart/GraphUserAnnotation.h"

#include "chart/ChartSavedForm.h"
#include "core/err/ProcFrame.h"
#include "core/rt/VArray.h"
#include "model/ObjectModule.h"

namespace corv {

rt::Variant GraphUserAnnotation::propertyarray() const
{
    CORV_PROC("GraphUserAnnotation", "propertyarray[Get]");
    if (!saved_.isEmpty())
        return saved_;
    rt::VArray a = rt::VArray::propertyArray(3);
    a.item(1) = rt::Variant::fromLong(ObjectModule::kMarker);
    a.item(2) = rt::Variant::fromInteger(kObjectType);
    a.item(3) = rt::Variant::fromDouble(1);
    return rt::Variant::fromArray(std::move(a));
}

void GraphUserAnnotation::setPropertyarray(const rt::Variant& a)
{
    CORV_PROC("GraphUserAnnotation", "propertyarray[Let]");
    // Every version is taken as it stands; only a version that is no number is refused.
    const bool reachesVersion = a.isArray() && a.array().isAllocated() && a.array().dims() == 1 &&
                                a.array().elementType() == rt::VarType::Variant && a.array().lbound() <= 3 &&
                                a.array().ubound() >= 3;
    const double version = reachesVersion ? ObjectModule::numericOr(a.array().get(3)) : 0;
    if (chartdetail::acceptChartForm(a, kObjectType, {version}, QStringLiteral("graphzoom setup")))
        saved_ = a;
}

} // namespace corv
