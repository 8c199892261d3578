// Parameter descriptions of an indicator: its formula text and the parallel lists of captions,
// type codes and values or search spaces, in the order in which SetParamSpace takes values.
#include "indicators/IndicatorObject.h"

#include "core/err/Guard.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Globals.h"
#include "indicators/ParamSpace.h"
#include "indicators/ParamTypes.h"
#include "indicators/SaveObject.h"
#include "model/ObjectModule.h"
#include "model/OutputObject.h"
#include "model/OutputObjectUtils.h"
#include "model/datacluster.h"

namespace corv {

namespace {

constexpr int32_t kFirstStrategyCode = 20000;
constexpr int32_t kFirstLibraryFunction = 10000;

QString listSeparator()
{
    const QString& s = QORTEX1::globals().ListSeparator;
    return s.isEmpty() ? QStringLiteral(",") : s.left(1);
}

// The outputs of a strategy as one value-list entry.
rt::Variant strategyEntry(const std::shared_ptr<OutputObject>& ref, double frequency, bool nameFirst)
{
    auto entry = std::make_shared<CollectionObject>();
    const OutputList outputs = OutputObjMod::GetOutputObjects(ref->Source, -1, -1, frequency);
    for (int32_t k = 1; k <= outputs.count(); ++k)
        entry->items.add(rt::Variant::fromObject(outputs.item(k)));
    if (nameFirst && outputs.count() > 0)
        outputs.item(1)->ColumnName = ref->name();
    return rt::Variant::fromObject(entry);
}

int functionCode(int16_t indicator)
{
    const auto& codes = QORTEX1::globals().ind_dll_number;
    return indicator >= 0 && size_t(indicator) < codes.size() ? codes[size_t(indicator)] : 0;
}

// The catalogue caption of parameter i: its text, else the description of its type.
QString catalogueCaption(int16_t indicator, int32_t i)
{
    const auto& g = QORTEX1::globals();
    if (indicator < 0 || i < 0 || i >= QORTEX1::Globals::kParamsPerIndicator)
        return {};
    if (size_t(indicator) < g.param_text.size() && !g.param_text[size_t(indicator)][size_t(i)].isEmpty())
        return g.param_text[size_t(indicator)][size_t(i)];
    if (size_t(indicator) >= g.param_typenum.size())
        return {};
    const int row = g.param_typenum[size_t(indicator)][size_t(i)];
    return row >= 1 && size_t(row) < g.type_text.size() ? g.type_text[size_t(row)] : QString();
}

} // namespace

void IndicatorObject::GetParamSpace2(QString& IndicatorText, rt::Collection& paramcaption, rt::Collection& ParamCodes,
                                     rt::Collection& paramvals, int16_t paramspaceflag, bool WizIndFlag)
{
    CORV_PROC("IndicatorObject", "GetParamSpace2");
    if (SaveObjFlag)
        describeCustom(IndicatorText, paramcaption, ParamCodes, paramvals, paramspaceflag, WizIndFlag);
    else
        describePlain(IndicatorText, paramcaption, ParamCodes, paramvals, paramspaceflag,
                      WizIndFlag ? DescribeMode::Wizard : DescribeMode::Plain);
}

void IndicatorObject::GetCustomSpace(QString& IndicatorText, rt::Collection& paramcaption, rt::Collection& ParamCodes,
                                     rt::Collection& paramvals, int16_t paramspaceflag)
{
    CORV_PROC("IndicatorObject", "GetCustomSpace");
    describePlain(IndicatorText, paramcaption, ParamCodes, paramvals, paramspaceflag, DescribeMode::Custom);
}

void IndicatorObject::describeCustom(QString& IndicatorText, rt::Collection& paramcaption, rt::Collection& ParamCodes,
                                     rt::Collection& paramvals, int16_t paramspaceflag, bool WizIndFlag)
{
    QString text = SaveObj ? SaveObj->name : QString();
    if (SaveIndPtr.empty()) {
        IndicatorText = text;
        return;
    }
    text += QLatin1Char('(');
    for (size_t g = 0; g < SaveIndPtr.size(); ++g) {
        const auto i = int16_t(g + 1);
        if (i > 1)
            text += listSeparator();
        if (SaveIndPtr[g].empty())
            continue; // a mapped number that no inner parameter carries shows nothing
        const auto first = GetSaveIndPtr(i, 1);
        const int16_t p = SaveParamNum[g][0];
        const auto mergedCode = [&] {
            auto code = int16_t(first->GetLocalParamCode(p));
            for (size_t cell = 1; cell < SaveIndPtr[g].size(); ++cell)
                code = QORTEX1::zzz_more_restrictive(
                    int16_t(GetSaveIndPtr(i, int16_t(cell + 1))->GetLocalParamCode(SaveParamNum[g][cell])), code);
            return code;
        };
        int16_t PCode = 0;
        if (first->GetParam(p).toSingle() == kSeriesMarker) {
            const auto ref = first->data().InputSource(rt::Variant::fromInteger(SaveColNum[g][0]));
            const auto source = WizIndFlag ? nullptr : first->feedingIndicator(SaveColNum[g][0]);
            if (source) {
                QString inner;
                source->GetParamSpace2(inner, paramcaption, ParamCodes, paramvals, paramspaceflag, WizIndFlag);
                text += inner;
                continue;
            }
            PCode = mergedCode();
            if (PCode >= kFirstStrategyCode && ref && ref->Source)
                paramvals.add(strategyEntry(ref, data().frequency, true));
            else
                paramvals.add(rt::Variant::fromObject(ref));
        } else {
            PCode = mergedCode();
            if (paramspaceflag != 0) {
                QString space = SaveObj ? SaveObj->GetMappedParamSpace(i) : QString();
                if (space.isEmpty())
                    space = QORTEX1::ind_get_paramspace(PCode, first->GetParam(p).toSingle());
                paramvals.add(rt::Variant::fromString(space));
            } else {
                paramvals.add(first->GetParam(p));
            }
        }
        QString caption;
        for (int16_t j = 1; SaveObj && j <= SaveObj->NumberOfParams; ++j) {
            int16_t MapNum = 0;
            int16_t paramcode = 0;
            rt::Variant Value;
            QString ParamName;
            SaveObj->GetParam(j, MapNum, ParamName, paramcode, Value);
            if (MapNum == i) {
                caption = ParamName;
                break;
            }
        }
        text += caption;
        paramcaption.add(rt::Variant::fromString(caption));
        ParamCodes.add(rt::Variant::fromLong(PCode));
    }
    IndicatorText = text + QLatin1Char(')');
}

void IndicatorObject::describePlain(QString& IndicatorText, rt::Collection& paramcaption, rt::Collection& ParamCodes,
                                    rt::Collection& paramvals, int16_t paramspaceflag, DescribeMode mode)
{
    const auto& g = QORTEX1::globals();
    QString text = indicator >= 0 && size_t(indicator) < g.indabbr.size() ? g.indabbr[size_t(indicator)] : QString();
    if (NumberOfParameters < 1) {
        IndicatorText = text;
        return;
    }
    const QString sep = listSeparator();
    const bool library = functionCode(indicator) >= kFirstLibraryFunction;
    text += QLatin1Char('(');
    if (library)
        text += DLLFileName + sep + DLLProcedureName;
    int16_t numcolumns = 0;
    for (int32_t i = 1; i <= NumberOfParameters; ++i) {
        if (!isSettable(i))
            continue;
        if (library || i >= 2)
            text += sep;
        const int32_t code = LocalParamCodes[size_t(i)];
        if (params[size_t(i)] == kSeriesMarker) {
            ++numcolumns;
            const auto ref = data().InputSource(rt::Variant::fromInteger(numcolumns));
            std::shared_ptr<IndicatorObject> source;
            if (mode == DescribeMode::Wizard) {
                const int32_t id = ObjectModule::NewRefreshNameId();
                err::tryRun([&] {
                    if (ref)
                        ref->OBJ_RefreshNames(id);
                });
            } else {
                err::tryRun([&] { source = feedingIndicator(numcolumns); });
            }
            if (source) {
                QString inner;
                source->GetParamSpace2(inner, paramcaption, ParamCodes, paramvals, paramspaceflag, false);
                text += inner;
                continue;
            }
            if (code >= kFirstStrategyCode) {
                if (ref && ref->Source)
                    paramvals.add(strategyEntry(ref, data().frequency, mode != DescribeMode::Custom));
                else
                    paramvals.add(rt::Variant::fromObject(ref));
                numcolumns = int16_t(numcolumns + seriesColumnsOf(code) - 1);
            } else {
                paramvals.add(rt::Variant::fromObject(ref));
            }
        } else if (paramspaceflag != 0) {
            paramvals.add(rt::Variant::fromString(QORTEX1::ind_get_paramspace(int16_t(code), params[size_t(i)])));
        } else {
            paramvals.add(rt::Variant::fromSingle(params[size_t(i)]));
        }
        const QString caption = library ? (size_t(i) < DLLParameterName.size() ? DLLParameterName[size_t(i)] : QString())
                                         : catalogueCaption(indicator, i);
        ParamCodes.add(rt::Variant::fromLong(code));
        text += caption;
        paramcaption.add(rt::Variant::fromString(caption));
    }
    IndicatorText = text + QLatin1Char(')');
}

} // namespace corv
