// Cutting an indicator tree loose from the chart's data, and handing a custom indicator's extra
// column down to its inner indicators.
#include "indicators/IndicatorObject.h"
#include "indicators/StrategyLayout.h"

#include "core/err/Error.h"
#include "core/err/ProcFrame.h"
#include "model/OutputObject.h"
#include "model/OutputObjectUtils.h"
#include "model/datacluster.h"

namespace corv {

namespace {

void detach(OutputObject& ref)
{
    ref.col = nullptr;
    ref.ColFlag = false;
    ref.Source = nullptr;
    ref.SourceFlag = false;
}

// Whether parameter i owns inputs: a series parameter, of use 0 or 3 in a user library.
bool takesPart(const IndicatorObject& X, int32_t i)
{
    return X.params[size_t(i)] == kSeriesMarker && X.isSettable(i);
}

std::shared_ptr<IndicatorObject> indicatorSource(const OutputObject& ref)
{
    if (!ref.SourceFlag || !ref.Source || ref.Source->Object_Type != ObjType::kIndicator)
        return nullptr;
    return std::dynamic_pointer_cast<IndicatorObject>(ref.Source);
}

} // namespace

bool IndicatorObject::SetCustomSourceToNothing()
{
    CORV_PROC("IndicatorObject", "SetCustomSourceToNothing");
    for (size_t i = 1; i <= SaveIndPtr.size(); ++i) {
        for (size_t j = 1; j <= SaveIndPtr[i - 1].size(); ++j) {
            const int32_t column = customColNum(int32_t(i), int32_t(j));
            if (column == 0)
                continue;
            const auto inner = GetSaveIndPtr(int16_t(i), int16_t(j));
            // A linked inner indicator that is another custom indicator cannot be cut loose here.
            if (inner->SaveObjFlag && inner->uniqueid != uniqueid)
                return false;
            datacluster& dc = inner->data();
            if (column < 1 || column > dc.NumberInputs())
                err::raise(9, QStringLiteral("The indicator %1 has no input %2").arg(inner->name).arg(column));
            detach(*dc.InputSource(rt::Variant::fromLong(column)));
        }
    }
    std::shared_ptr<OutputObject> none;
    SetCustomExtraCols(none, true);
    return true;
}

bool IndicatorObject::SetSourceToNothing()
{
    CORV_PROC("IndicatorObject", "SetSourceToNothing");
    datacluster& dc = data();
    const auto input = [&](int32_t k) {
        if (k < 1 || k > dc.NumberInputs())
            err::raise(9, QStringLiteral("The indicator %1 has no input %2").arg(name).arg(k));
        return dc.InputSource(rt::Variant::fromLong(k));
    };
    bool result = false;
    int32_t counter = 0;
    for (int32_t i = 1; i <= NumberOfParameters; ++i) {
        if (!takesPart(*this, i))
            continue;
        ++counter;
        const auto first = input(counter);
        const auto inner = indicatorSource(*first);
        if (inner && !inner->IgnoreSetParamSpace) {
            result = inner->SetSourceToNothing() || result;
            continue;
        }
        if (first->SourceFlag)
            result = true;
        for (int16_t c = 0; c < paramcols[size_t(i)]; ++c)
            detach(*input(counter++));
        if (strategylayout::hasExtraInput(LocalParamCodes[size_t(i)]))
            detach(*input(counter));
        else
            --counter;
    }
    if (counter == 0) {
        // The dummy input, when the indicator has one.
        if (dc.NumberInputs() >= 1) {
            const auto dummy = input(1);
            if (dummy->SourceFlag)
                result = true;
            detach(*dummy);
        }
    } else if (counter < dc.NumberInputs()) {
        detach(*input(counter + 1));
    }
    return result;
}

void IndicatorObject::SetCustomExtraCols(std::shared_ptr<OutputObject>& extracol, bool SetToNothing)
{
    CORV_PROC("IndicatorObject", "SetCustomExtraCols");
    datacluster& dc = data();
    int32_t counter = 0;
    for (int32_t i = 1; i <= NumberOfParameters; ++i) {
        if (!takesPart(*this, i))
            continue;
        ++counter;
        if (counter > dc.NumberInputs())
            err::raise(9, QStringLiteral("The indicator %1 has no input %2").arg(name).arg(counter));
        if (const auto inner = indicatorSource(*dc.InputSource(rt::Variant::fromLong(counter))))
            inner->SetCustomExtraCols(extracol, SetToNothing);
        counter += paramcols[size_t(i)] - (strategylayout::hasExtraInput(LocalParamCodes[size_t(i)]) ? 0 : 1);
    }
    if (counter == 0) {
        if (SetToNothing) {
            if (dc.NumberInputs() >= 1)
                detach(*dc.InputSource(rt::Variant::fromLong(1)));
        } else {
            dc.RemoveAllInputs();
            const rt::Variant copy = OutputObjMod::DuplicateGDCOutputObject(
                rt::Variant::fromObject(extracol), -1, QStringLiteral("extracol"), 0, dc.frequency);
            dc.AddInput(copy.objectAs<OutputObject>(), QStringLiteral("extracol"), 0, 0);
        }
    } else if (counter < dc.NumberInputs() && SetToNothing) {
        detach(*dc.InputSource(rt::Variant::fromLong(counter + 1)));
    }
    if (!SetToNothing)
        indextracol = extracol;
}

} // namespace corv
