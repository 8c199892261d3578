// Setting an indicator's parameters from a value list, one parameter at a time, with the
// re-wiring of its input columns and the hand-over of the list to the indicators that feed it.
#include "indicators/IndicatorObject.h"
#include "indicators/StrategyLayout.h"

#include "core/err/Error.h"
#include "core/err/Guard.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Globals.h"
#include "core/rt/Convert.h"
#include "model/OutputObject.h"
#include "model/OutputObjectUtils.h"
#include "model/datacluster.h"

#include <array>
#include <cmath>

namespace corv {

// The value list while it is consumed: taken over from the caller's collection, read and shortened
// from the front without moving the items behind, and handed back (what is left of it) when the
// outermost call ends, also when it ends with an error.
class ParamValueList {
public:
    explicit ParamValueList(rt::Collection& owner) : owner_(owner)
    {
        items_.reserve(size_t(owner.count()));
        for (int32_t k = 1; k <= owner.count(); ++k)
            items_.push_back(owner.item(k));
    }
    ~ParamValueList()
    {
        owner_.clear();
        for (size_t k = front_; k < items_.size(); ++k)
            owner_.add(std::move(items_[k]));
    }
    ParamValueList(const ParamValueList&) = delete;
    ParamValueList& operator=(const ParamValueList&) = delete;

    bool isEmpty() const { return front_ == items_.size(); }
    int32_t count() const { return int32_t(items_.size() - front_); }
    // Item k (1-based from the front); 9 outside the list.
    const rt::Variant& item(int32_t k) const
    {
        if (k < 1 || k > count())
            err::raise(9);
        return items_[front_ + size_t(k - 1)];
    }
    void removeFirst()
    {
        if (isEmpty())
            err::raise(9);
        items_[front_++] = rt::Variant();
    }
    // Inserts before item k (1 to count + 1).
    void insertBefore(int32_t k, rt::Variant v)
    {
        if (k < 1 || k > count() + 1)
            err::raise(9);
        items_.insert(items_.begin() + std::ptrdiff_t(front_ + size_t(k - 1)), std::move(v));
    }

private:
    rt::Collection& owner_;
    std::vector<rt::Variant> items_;
    size_t front_ = 0;
};

namespace {

using namespace strategylayout;

int16_t checked16(int32_t v)
{
    if (v < -32768 || v > 32767)
        err::raise(6);
    return int16_t(v);
}

std::shared_ptr<OutputObject> outputAt(const OutputList& outputs, int16_t k)
{
    return outputs.item(k);
}

// The strategy outputs of a value-list item: a collection of references, or the outputs of the
// source of a single reference.
OutputList strategyOutputs(const rt::Variant& V, double frequency)
{
    OutputList out;
    if (auto list = V.objectAs<CollectionObject>(); list && list->count() > 0) {
        for (int32_t k = 1; k <= list->count(); ++k)
            out.add(list->items.item(k).objectAs<OutputObject>());
        return out;
    }
    if (auto ref = V.objectAs<OutputObject>())
        return OutputObjMod::GetOutputObjects(ref->Source, -1, -1, frequency);
    return out;
}

} // namespace

int16_t seriesColumnsOf(int32_t code)
{
    if (code < kFirstStrategyCode)
        return 1;
    int16_t n = 0;
    for (const LayoutTest& t : kLayoutTests)
        n = int16_t(n + (matches(t, code) ? 1 : 0));
    return n;
}

std::shared_ptr<IndicatorObject> IndicatorObject::feedingIndicator(int32_t position) const
{
    if (!data_ || position < 1 || position > data_->NumberInputs())
        return nullptr;
    const std::shared_ptr<OutputObject> R = data_->InputSource(rt::Variant::fromLong(position));
    if (!R || !R->SourceFlag || !R->Source || R->Source->Object_Type != ObjType::kIndicator)
        return nullptr;
    auto source = std::dynamic_pointer_cast<IndicatorObject>(R->Source);
    return source && !source->IgnoreSetParamSpace ? source : nullptr;
}

void IndicatorObject::SetParam(int16_t i, int16_t& numcolumns, rt::Collection& paramvals,
                               const std::shared_ptr<OutputObject>& extracol, bool WizIndFlag)
{
    ParamValueList list(paramvals);
    setParam(i, numcolumns, list, extracol, WizIndFlag);
}

void IndicatorObject::setParam(int16_t i, int16_t& numcolumns, ParamValueList& paramvals,
                               const std::shared_ptr<OutputObject>& extracol, bool WizIndFlag)
{
    CORV_PROC("IndicatorObject", "SetParam");
    if (i < 1 || size_t(i) >= params.size() || size_t(i) >= paramcols.size() || size_t(i) >= LocalParamCodes.size())
        err::raise(9);
    if (params[size_t(i)] == kSeriesMarker)
        setSeriesParam(i, numcolumns, paramvals, extracol, WizIndFlag);
    else if (!paramvals.isEmpty())
        setValueParam(i, numcolumns, paramvals);

    // A parameter that now takes a series no longer needs the dummy input behind the others.
    if (params[size_t(i)] == kSeriesMarker && data_) {
        const int16_t last = data_->NumberInputs();
        if (last >= 1) {
            const auto ref = data_->InputSource(rt::Variant::fromInteger(last));
            if (ref && ref->ColumnName == QLatin1String("extracol") && ref->name() == QLatin1String("extracol"))
                data_->RemoveInput(rt::Variant::fromInteger(last));
        }
    }
}

void IndicatorObject::setSeriesParam(int16_t i, int16_t& numcolumns, ParamValueList& paramvals,
                                     const std::shared_ptr<OutputObject>& extracol, bool WizIndFlag)
{
    const int32_t code = LocalParamCodes[size_t(i)];
    numcolumns = checked16(numcolumns + 1);
    if (!WizIndFlag) {
        if (auto source = feedingIndicator(numcolumns)) {
            // The feeding indicator takes the items of its own parameters.
            source->setParamSpace(paramvals, extracol, WizIndFlag);
            return;
        }
    }
    if (paramvals.isEmpty())
        return;
    const rt::Variant V = paramvals.item(1);
    if (V.isEmpty()) {
        if (code >= kFirstStrategyCode)
            numcolumns = checked16(numcolumns - 1 + seriesColumnsOf(code));
        paramvals.removeFirst();
        return;
    }
    datacluster& dc = data();
    if (V.isObject()) {
        if (code >= kFirstStrategyCode) {
            paramcols[size_t(i)] = 0;
            numcolumns = checked16(numcolumns - 1);
            OutputList TradeCollection;
            err::tryRun([&] { TradeCollection = strategyOutputs(V, dc.frequency); });
            for (const LayoutTest& t : kLayoutTests) {
                if (!matches(t, code))
                    continue;
                numcolumns = checked16(numcolumns + 1);
                const auto out = outputAt(TradeCollection, t.output);
                dc.ChangeInput(out, numcolumns, t.extra ? QStringLiteral("extra") : out->name(), 0);
                if (!t.extra)
                    paramcols[size_t(i)] = checked16(paramcols[size_t(i)] + 1);
            }
            dc.InputSource(rt::Variant::fromInteger(1))->ColumnName = outputAt(TradeCollection, 1)->name();
        } else {
            const auto ref = V.objectAs<OutputObject>();
            if (!ref)
                err::raise(438);
            dc.ChangeInput(ref, numcolumns, ref->name(), 0);
            paramcols[size_t(i)] = 1;
        }
    } else {
        dc.RemoveInput(rt::Variant::fromInteger(numcolumns));
        numcolumns = checked16(numcolumns - 1);
        if (!(V.isString() && V.toString().isEmpty())) {
            params[size_t(i)] = singleOf(V);
            paramcols[size_t(i)] = 0;
        } else {
            params[size_t(i)] = kNoValueMarker;
            paramcols[size_t(i)] = 1;
        }
    }
    ForceRefresh = true;
    paramvals.removeFirst();
}

void IndicatorObject::setValueParam(int16_t i, int16_t& numcolumns, ParamValueList& paramvals)
{
    const int32_t code = LocalParamCodes[size_t(i)];
    const rt::Variant V = paramvals.item(1);
    if (V.isObject()) {
        datacluster& dc = data();
        paramcols[size_t(i)] = 0;
        if (code >= kFirstStrategyCode) {
            const auto list = V.objectAs<CollectionObject>();
            if (!list)
                err::raise(438);
            for (const LayoutTest& t : kLayoutTests) {
                if (!matches(t, code))
                    continue;
                numcolumns = checked16(numcolumns + 1);
                dc.AddInput(list->items.item(t.output).objectAs<OutputObject>(), t.extra ? QStringLiteral("extra") : QString(), 0,
                            numcolumns);
                if (!t.extra)
                    paramcols[size_t(i)] = checked16(paramcols[size_t(i)] + 1);
            }
        } else {
            const auto ref = V.objectAs<OutputObject>();
            if (!ref)
                err::raise(438);
            numcolumns = checked16(numcolumns + 1);
            dc.AddInput(ref, QString(), 0, numcolumns);
            paramcols[size_t(i)] = 1;
        }
        params[size_t(i)] = kSeriesMarker;
    } else {
        // The empty text converts like any other text: it is no number.
        if (!V.isEmpty())
            params[size_t(i)] = singleOf(V);
        paramcols[size_t(i)] = 0;
    }
    ForceRefresh = true;
    paramvals.removeFirst();
}

void IndicatorObject::SetParamSpace(rt::Collection& paramvals, const std::shared_ptr<OutputObject>& extracol, bool WizIndFlag)
{
    ParamValueList list(paramvals);
    setParamSpace(list, extracol, WizIndFlag);
}

void IndicatorObject::setParamSpace(ParamValueList& paramvals, const std::shared_ptr<OutputObject>& extracol, bool WizIndFlag)
{
    CORV_PROC("IndicatorObject", "SetParamSpace");
    if (SaveObjFlag)
        setCustomParamSpace(paramvals, extracol, WizIndFlag);
    else
        setPlainParamSpace(paramvals, extracol, WizIndFlag);
    CheckInputFrequency();
    zzz_param_verify();
}

void IndicatorObject::setPlainParamSpace(ParamValueList& paramvals, const std::shared_ptr<OutputObject>& extracol,
                                         bool WizIndFlag)
{
    int16_t numcolumns = 0;
    for (int32_t i = 1; i <= NumberOfParameters; ++i) {
        if (!isSettable(i))
            continue;
        setParam(int16_t(i), numcolumns, paramvals, extracol, WizIndFlag);
    }
    indextracol = extracol;
    if (numcolumns == 0) {
        // The dummy input: a copy of the extra column gives the indicator its dates.
        datacluster& dc = data();
        const rt::Variant copy = OutputObjMod::DuplicateGDCOutputObject(
            rt::Variant::fromObject(extracol), -1, QStringLiteral("extracol"), 0, dc.frequency);
        dc.RemoveAllInputs();
        dc.AddInput(copy.objectAs<OutputObject>(), QString(), 0, 0);
    }
}

void IndicatorObject::keepColumnTable(int16_t i, int16_t j, const IndicatorObject& P, int16_t n, int16_t t)
{
    int16_t& c = SaveColNum[size_t(i - 1)][size_t(j - 1)];
    if (c == n || (c == 0 && t == 0))
        return;
    for (size_t x = 0; x < SaveIndPtr.size(); ++x) {
        for (size_t y = 0; y < SaveIndPtr[x].size(); ++y) {
            if (x == size_t(i - 1) && y == size_t(j - 1))
                continue;
            const IndicatorObject& other = SaveIndPtr[x][y] ? *SaveIndPtr[x][y] : *this;
            if (other.uniqueid != P.uniqueid)
                continue;
            int16_t& col = SaveColNum[x][y];
            if (c == 0 && col > 0 && col >= n)
                ++col;
            else if (c != 0 && t == 0 && col > c)
                --col;
        }
    }
    c = t != 0 ? n : int16_t(0);
}

void IndicatorObject::setCustomParamSpace(ParamValueList& paramvals, const std::shared_ptr<OutputObject>& extracol,
                                          bool WizIndFlag)
{
    for (size_t g = 0; g < SaveIndPtr.size(); ++g) {
        const auto i = int16_t(g + 1);
        const size_t cells = SaveIndPtr[g].size();
        for (size_t cell = 0; cell < cells; ++cell) {
            const auto j = int16_t(cell + 1);
            const std::shared_ptr<IndicatorObject> P = GetSaveIndPtr(i, j);
            const int16_t m = SaveParamNum[g][cell];
            int16_t numcolumns = 0;
            for (int16_t k = 1; k < m; ++k) {
                if (P->GetParam(k).toSingle() == kSeriesMarker)
                    numcolumns = checked16(numcolumns + seriesColumnsOf(P->GetLocalParamCode(k)));
            }
            if (cell + 1 < cells) {
                // The next pointer of the group takes the same items: copy them in front.
                int32_t N = 1;
                const int16_t col = SaveColNum[g][cell];
                if (!WizIndFlag && col != 0 && P->GetParam(m).toSingle() == kSeriesMarker) {
                    if (auto source = P->feedingIndicator(col))
                        N = source->GetNumberOfSetableParameters();
                }
                N = std::min(N, paramvals.count());
                for (int32_t k = 1; k <= N; ++k)
                    paramvals.insertBefore(k, paramvals.item(2 * k - 1));
            }
            const int16_t before = numcolumns;
            P->setParam(m, numcolumns, paramvals, extracol, WizIndFlag);
            keepColumnTable(i, j, *P, numcolumns, int16_t(numcolumns - before));
        }
    }
    for (size_t g = 0; g < SaveIndPtr.size(); ++g)
        for (size_t cell = 0; cell < SaveIndPtr[g].size(); ++cell)
            GetSaveIndPtr(int16_t(g + 1), int16_t(cell + 1))->zzz_param_verify();
    if (!ExtraColsSet) {
        std::shared_ptr<OutputObject> extra = extracol;
        SetCustomExtraCols(extra, false);
        ExtraColsSet = true;
    }
    for (size_t g = 0; g < SaveIndPtr.size(); ++g)
        for (size_t cell = 0; cell < SaveIndPtr[g].size(); ++cell)
            GetSaveIndPtr(int16_t(g + 1), int16_t(cell + 1))->CheckInputFrequency();
}

int16_t IndicatorObject::GetNumberOfSetableParameters()
{
    CORV_PROC("IndicatorObject", "GetNumberOfSetableParameters");
    int32_t count = 0;
    if (SaveObjFlag) {
        for (size_t g = 0; g < SaveIndPtr.size(); ++g) {
            if (SaveIndPtr[g].empty())
                continue;
            const auto P = GetSaveIndPtr(int16_t(g + 1), 1);
            const int16_t m = SaveParamNum[g][0];
            std::shared_ptr<IndicatorObject> source;
            if (P->GetParam(m).toSingle() == kSeriesMarker)
                source = P->feedingIndicator(SaveColNum[g][0]);
            count += source ? source->GetNumberOfSetableParameters() : 1;
        }
        return checked16(count);
    }
    // The inputs of the series parameters stand in parameter order, one run per parameter.
    int32_t position = 0;
    for (int32_t i = 1; i <= NumberOfParameters; ++i) {
        if (!isSettable(i))
            continue;
        std::shared_ptr<IndicatorObject> source;
        if (params[size_t(i)] == kSeriesMarker) {
            source = feedingIndicator(position + 1);
            position += seriesColumnsOf(LocalParamCodes[size_t(i)]);
        }
        count += source ? source->GetNumberOfSetableParameters() : 1;
    }
    return checked16(count);
}

void IndicatorObject::zzz_param_verify()
{
    // Catalogue numbers start at 1.
    if (indicator < 1)
        return;
    const auto& codes = QORTEX1::globals().ind_dll_number;
    if (indicator < 0 || size_t(indicator) >= codes.size())
        return;
    const int code = codes[size_t(indicator)];
    if (code < 5000 || code > 5999)
        return;
    const auto p = [&](size_t k) -> float& {
        if (k >= params.size())
            err::raise(9);
        return params[k];
    };
    if (code == 5600 || code == 5601 || (code >= 5610 && code <= 5614)) {
        if (p(3) > p(4))
            p(3) = p(4);
    } else if (code == 5506 || code == 5516) {
        if (p(2) < p(4))
            p(2) = p(4);
        if (p(3) > p(4) + 1.0f)
            p(3) = p(4) + 1.0f;
    } else if (code == 5526) {
        if (p(2) < p(5))
            p(2) = p(5);
        if (p(4) > p(5) + 1.0f)
            p(4) = p(5) + 1.0f;
    } else if (code >= 5700 && code <= 5703) {
        const auto limit = float(std::pow(2.0, double(p(2))));
        if (p(3) > limit)
            p(3) = limit;
    } else if (code >= 5710 && code <= 5713) {
        const auto limit = float(std::pow(2.0, double(p(2))) - 1.0);
        if (p(3) > limit)
            p(3) = limit;
    } else if (code == 5833) {
        if (p(1) >= p(2)) {
            if (p(2) < 0)
                p(2) = -p(2);
            if (p(2) == 0)
                p(2) = 1;
            p(1) = -p(2);
        }
    }
}

int16_t IndicatorObject::GetDLLParameterTypes(int16_t i) const
{
    if (i > NumberOfParameters)
        return -1;
    if (i < 1 || size_t(i) >= DLLParameterTypes.size())
        err::raise(9);
    return checked16(DLLParameterTypes[size_t(i)]);
}

int16_t IndicatorObject::GetDLLParameterUse(int16_t i) const
{
    if (i > NumberOfParameters)
        return -1;
    if (i < 1 || size_t(i) >= DLLParameterUse.size())
        err::raise(9);
    return checked16(DLLParameterUse[size_t(i)]);
}

QString IndicatorObject::GetDLLParameterName(int16_t i) const
{
    if (i > NumberOfParameters)
        return {};
    if (i < 1 || size_t(i) >= DLLParameterName.size())
        err::raise(9);
    return DLLParameterName[size_t(i)];
}

} // namespace corv
