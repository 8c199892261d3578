#include "chart/ChartSavedForm.h"

#include "core/err/Guard.h"
#include "model/ObjectModule.h"
#include "model/detail/SavedForm.h"

namespace corv::chartdetail {

bool acceptChartForm(const rt::Variant& saved, int16_t classCode, std::initializer_list<double> versions,
                     const QString& where)
{
    return modeldetail::acceptSavedForm(saved, classCode, versions, where);
}

bool readChartForm(const rt::Variant& saved, int32_t lastElement, const QString& where,
                   const std::function<void(const rt::VArray&)>& read)
{
    const rt::VArray& a = saved.array();
    if (a.ubound() >= lastElement && err::tryRun([&] { read(a); }))
        return true;
    modeldetail::errorMessage("Error - Invalid array in " + where);
    ObjectModule::globals().MakeFile_Abort_Flag = true;
    return false;
}

double formVersion(const rt::Variant& saved)
{
    return ObjectModule::numericOr(saved.array().get(3));
}

} // namespace corv::chartdetail
