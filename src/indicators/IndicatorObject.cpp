#include "indicators/IndicatorObject.h"

#include "core/err/Error.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Globals.h"
#include "indicators/SaveObject.h"
#include "model/ColumnObject.h"
#include "model/OutputObject.h"
#include "model/datacluster.h"

namespace corv {

IndicatorObject::IndicatorObject()
{
    Object_Type = ObjType::kIndicator;
}

IndicatorObject::~IndicatorObject()
{
    // A page of a chart-page cluster leaves it before its cluster goes.
    leaveChartPageCluster();
}

void IndicatorObject::sizeParameters(int32_t n)
{
    NumberOfParameters = n;
    params.assign(size_t(n) + 1, 0.0f);
    paramcols.assign(size_t(n) + 1, 0);
    LocalParamCodes.assign(size_t(n) + 1, 0);
}

datacluster& IndicatorObject::data()
{
    if (!data_) {
        data_ = std::make_shared<datacluster>();
        data_->Setup(-1, 6.0, 0);
    }
    return *data_;
}

std::shared_ptr<datacluster> IndicatorObject::cluster() const
{
    return data_;
}

bool IndicatorObject::isSettable(int32_t i) const
{
    if (DLLFileName.isEmpty())
        return true;
    const int32_t use = i >= 0 && size_t(i) < DLLParameterUse.size() ? DLLParameterUse[size_t(i)] : 0;
    return use == 0 || use == 3;
}

int32_t IndicatorObject::GetLocalParamCode(int16_t i) const
{
    CORV_PROC("IndicatorObject", "GetLocalParamCode");
    if (i < 1 || size_t(i) >= LocalParamCodes.size())
        err::raise(9);
    return LocalParamCodes[size_t(i)];
}

rt::Variant IndicatorObject::GetParam(int16_t i) const
{
    CORV_PROC("IndicatorObject", "GetParam");
    if (i < 1 || size_t(i) >= params.size())
        err::raise(9);
    return rt::Variant::fromSingle(params[size_t(i)]);
}

std::shared_ptr<IndicatorObject> IndicatorObject::GetSaveIndPtr(int16_t m, int16_t j)
{
    CORV_PROC("IndicatorObject", "GetSaveIndPtr");
    if (m < 1 || size_t(m) > SaveIndPtr.size() || j < 1 || size_t(j) > SaveIndPtr[size_t(m - 1)].size())
        err::raise(9);
    const auto& cell = SaveIndPtr[size_t(m - 1)][size_t(j - 1)];
    return cell ? cell : shared_from_this();
}

void IndicatorObject::CheckInputFrequency()
{
    CORV_PROC("IndicatorObject", "CheckInputFrequency");
    // Only a set-up (no global frequency for new indicators) moves the cluster.
    if (!data_ || QORTEX1::globals().NewIndicatorfrequency != 0)
        return;
    // The highest frequency value among the input columns, skipping inputs that cannot be read.
    double highest = 4.0;
    const int16_t n = data_->NumberInputs();
    for (int16_t k = 1; k <= n; ++k) {
        const std::shared_ptr<OutputObject> in = data_->InputSource(rt::Variant::fromInteger(k));
        if (in && in->col && in->col->frequency > highest)
            highest = in->col->frequency;
    }
    if (highest < data_->frequency)
        data_->FrequencyChange(highest);
}

} // namespace corv
