// Setting up an indicator node: its catalogue entry or library routine, its parameter arrays,
// and its data cluster with the inputs in parameter order and the output named after it.

#include "indicators/IndicatorObject.h"

#include "core/err/Error.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Globals.h"
#include "indicators/StrategyLayout.h"
#include "model/OutputObject.h"
#include "model/OutputObjectUtils.h"
#include "model/datacluster.h"

namespace corv {

namespace {

// Function codes of the statistics across chart pages: their nodes match the union of dates
// and belong to the chart-page cluster.
bool isChartPageStatistic(int16_t code)
{
    return code >= 6100 && code <= 6109;
}

template <class T>
const T& catalogueRow(const std::vector<T>& table, int16_t IndNum)
{
    if (IndNum < 0 || size_t(IndNum) >= table.size())
        err::raise(9, QStringLiteral("The indicator catalogue has no entry %1").arg(IndNum));
    return table[size_t(IndNum)];
}

const QString& textAt(const std::vector<QString>& paramtext, int32_t i)
{
    if (i < 0 || size_t(i) >= paramtext.size())
        err::raise(9, QStringLiteral("No input name for parameter %1").arg(i));
    return paramtext[size_t(i)];
}

// The number of elements of a 1-based per-parameter array: 1..n, or 1..1 when n is 0 or less.
size_t arraySize(int32_t n)
{
    return size_t(n > 0 ? n : 1) + 1;
}

} // namespace

void IndicatorObject::Setup(int16_t IndNum, const rt::Collection& ParamValues, const std::vector<QString>& paramtext,
                            double frequency, int16_t dummycolflag, const std::shared_ptr<OutputObject>& extracol,
                            const std::shared_ptr<datacluster>& chartpagecluster)
{
    CORV_PROC("IndicatorObject", "Setup");
    const auto& q = QORTEX1::globals();
    indicator = IndNum;
    const int16_t code = catalogueRow(q.ind_dll_number, IndNum);
    bool ormode = setupCatalogueParameters(IndNum, code) || isChartPageStatistic(code);

    datacluster& dc = data();
    dc.Setup(ormode ? -1 : 0, frequency, 0, 0);
    if (dc.NumberInputs() > 0)
        dc.RemoveAllInputs();
    params.assign(arraySize(NumberOfParameters), 0.0f);
    paramcols.assign(arraySize(NumberOfParameters), 0);

    const int16_t numcolumns = addParameterInputs(ParamValues, paramtext);
    const auto duplicate = [&] {
        return OutputObjMod::DuplicateGDCOutputObject(rt::Variant::fromObject(extracol), -1,
                                                      QStringLiteral("extracol"), 0, frequency)
            .objectAs<OutputObject>();
    };
    if (dummycolflag != 0 || numcolumns == 0)
        dc.AddInput(duplicate(), QStringLiteral("extracol"), 0, 0);
    if (isChartPageStatistic(code))
        dc.Setup_ChartPageCluster(chartpagecluster);
    zzz_setname();
    indextracol = duplicate();
    CheckInputFrequency();
    if (dc.numberoutputs() == 0)
        dc.AddOutput(name);
    else
        dc.ChangeOutput(1, name);
}

bool IndicatorObject::setupCatalogueParameters(int16_t IndNum, int16_t code)
{
    // A library routine keeps the file, count and codes its own set-up gave.
    if (code >= 10000)
        return false;
    const auto& q = QORTEX1::globals();
    DLLFileName.clear();
    NumberOfParameters = catalogueRow(q.number_param, IndNum);
    LocalParamCodes.assign(size_t(std::max(NumberOfParameters, 0)) + 1, 0);
    bool ormode = false;
    const auto& codes = catalogueRow(q.param_code, IndNum);
    for (int32_t i = 1; i <= NumberOfParameters; ++i) {
        if (size_t(i) >= codes.size())
            err::raise(9, QStringLiteral("The indicator catalogue has no parameter %1 for entry %2").arg(i).arg(IndNum));
        LocalParamCodes[size_t(i)] = codes[size_t(i)];
        ormode = ormode || codes[size_t(i)] >= strategylayout::kFirstStrategyCode;
    }
    return ormode;
}

int16_t IndicatorObject::addParameterInputs(const rt::Collection& ParamValues, const std::vector<QString>& paramtext)
{
    datacluster& dc = data();
    int32_t numcolumns = 0;
    for (int32_t i = 1; i <= NumberOfParameters; ++i) {
        const rt::Variant& item = ParamValues.item(i);
        if (!item.isObject()) {
            params[size_t(i)] = item.toString().isEmpty() ? kNoValueMarker : strategylayout::singleOf(item);
            continue;
        }
        const int32_t code = LocalParamCodes[size_t(i)];
        if (code >= strategylayout::kFirstStrategyCode) {
            const auto list = item.objectAs<CollectionObject>();
            if (!list)
                err::raise(13, QStringLiteral("Parameter %1 needs the outputs of a trading strategy").arg(i));
            int16_t cols = 0;
            for (const auto& t : strategylayout::kLayoutTests) {
                if (!strategylayout::matches(t, code))
                    continue;
                const auto ref = list->items.item(t.output).objectAs<OutputObject>();
                if (t.extra) {
                    dc.AddInput(ref, QStringLiteral("extra"), 0, 0);
                    continue;
                }
                dc.AddInput(ref, textAt(paramtext, i), 0, 0);
                ++cols;
            }
            paramcols[size_t(i)] = cols;
            numcolumns += cols;
        } else {
            const auto ref = item.objectAs<OutputObject>();
            if (!ref)
                err::raise(13, QStringLiteral("Parameter %1 needs a series").arg(i));
            dc.AddInput(ref, textAt(paramtext, i), 0, 0);
            paramcols[size_t(i)] = 1;
            ++numcolumns;
        }
        params[size_t(i)] = kSeriesMarker;
    }
    return int16_t(std::min(numcolumns, 32767));
}

void IndicatorObject::SetupDLL(const QString& DLLName, const QString& ProcedureName, int16_t ProcReturnType,
                               int16_t IndOutParamNum, int16_t NumParams, const std::vector<int16_t>& ParamTypes,
                               const std::vector<int16_t>& ParamUse, const std::vector<QString>& ParamNames,
                               const std::vector<int32_t>& ParamValueTypes)
{
    CORV_PROC("IndicatorObject", "SetupDLL");
    NumberOfParameters = NumParams;
    DLLFileName = DLLName;
    DLLProcedureName = ProcedureName;
    DLLProcedureReturnType = ProcReturnType;
    DLLOutputParameterNumber = IndOutParamNum;
    const size_t n = arraySize(NumParams);
    DLLParameterTypes.assign(n, 0);
    DLLParameterUse.assign(n, 0);
    DLLParameterName.assign(n, QString());
    LocalParamCodes.assign(n, 0);
    for (int32_t i = 1; i <= NumParams; ++i) {
        const size_t k = size_t(i);
        if (k >= ParamTypes.size() || k >= ParamUse.size() || k >= ParamNames.size() || k >= ParamValueTypes.size())
            err::raise(9, QStringLiteral("The routine %1 has no description of parameter %2").arg(ProcedureName).arg(i));
        DLLParameterTypes[k] = ParamTypes[k];
        DLLParameterUse[k] = ParamUse[k];
        DLLParameterName[k] = ParamNames[k];
        LocalParamCodes[k] = ParamValueTypes[k];
    }
}

} // namespace corv
