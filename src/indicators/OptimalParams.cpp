#include "indicators/OptimalParams.h"

#include "core/err/Error.h"
#include "core/err/ProcFrame.h"
#include "core/rt/Convert.h"
#include "core/rt/Format.h"
#include "indicators/IndicatorObject.h"
#include "indicators/ParamParse.h"
#include "model/OutputObject.h"
#include "model/OutputObjectUtils.h"

#include <algorithm>

namespace corv::QORTEX1 {

namespace {

bool isNumber(const rt::Variant& v)
{
    switch (v.type()) {
    case rt::VarType::Integer:
    case rt::VarType::Long:
    case rt::VarType::Single:
    case rt::VarType::Double:
    case rt::VarType::Currency:
    case rt::VarType::Date:
    case rt::VarType::Byte: return true;
    default: return false;
    }
}

rt::Variant newCollection()
{
    return rt::Variant::fromObject(std::make_shared<CollectionObject>());
}

// The collection held in a list entry; 13 when the entry is none.
CollectionObject& collectionIn(const rt::Variant& v)
{
    auto c = v.objectAs<CollectionObject>();
    if (!c)
        err::raise(13, QStringLiteral("A parameter list entry is no collection"));
    return *c;
}

// The indicator behind a reference; null for another node.
std::shared_ptr<IndicatorObject> indicatorBehind(const std::shared_ptr<OutputObject>& ref)
{
    if (!ref || !ref->Source || ref->Source->Object_Type != ObjType::kIndicator)
        return nullptr;
    return std::dynamic_pointer_cast<IndicatorObject>(ref->Source);
}

// The text of stored values first..last: the value, or the smallest " to " the largest.
QString rangeText(const rt::Collection& p, int32_t first)
{
    float low = 0;
    float high = 0;
    for (int32_t k = first; k <= p.count(); ++k) {
        const auto v = float(p.item(k).toDouble());
        low = k == first ? v : std::min(low, v);
        high = k == first ? v : std::max(high, v);
    }
    if (p.count() == first)
        return rt::CStrSingle(low);
    return rt::CStrSingle(low) + QStringLiteral(" to ") + rt::CStrSingle(high);
}

rt::Variant parsedEntry(const rt::Variant& entry, int16_t code)
{
    const QString text = entry.isString() ? entry.toString() : rt::CStr(entry.toDouble());
    auto values = std::make_shared<CollectionObject>();
    values->items = ind_param_parse(text, code, true);
    return rt::Variant::fromObject(values);
}

} // namespace

void zzz_optimalparamfill(int32_t page, const rt::Collection& outobjs, rt::Collection& OptimalParams, int16_t paramrangesflag)
{
    CORV_PROC("QORTEX1", "zzz_optimalparamfill");
    const auto ind = indicatorBehind(outobjs.item(page).objectAs<OutputObject>());
    if (!ind)
        return;
    const bool newflag = OptimalParams.isEmpty();
    QString text;
    rt::Collection paramcaption;
    rt::Collection ParamCodes;
    rt::Collection params;
    ind->GetParamSpace2(text, paramcaption, ParamCodes, params, paramrangesflag);
    for (int32_t j = 1; j <= params.count(); ++j) {
        const rt::Variant& v = params.item(j);
        if (v.isString()) {
            if (newflag)
                OptimalParams.add(v);
        } else if (isNumber(v)) {
            if (newflag)
                OptimalParams.add(rt::Variant::fromString(rt::Format(v.toDouble())));
        } else {
            if (newflag) {
                auto entry = std::make_shared<CollectionObject>();
                entry->items.add(newCollection());
                OptimalParams.add(rt::Variant::fromObject(entry));
            }
            collectionIn(collectionIn(OptimalParams.item(j)).items.item(1)).items.add(v);
        }
    }
}

void zzz_optimalparamadd(rt::Collection& dest, const rt::Collection& Source)
{
    CORV_PROC("QORTEX1", "zzz_optimalparamadd");
    const bool newflag = dest.isEmpty();
    for (int32_t p = 1; p <= Source.count(); ++p) {
        const rt::Collection& values = collectionIn(Source.item(p)).items;
        if (values.count() >= 2 && values.item(1).isString() && isNumber(values.item(2))) {
            if (newflag) {
                const QString name = values.item(1).toString();
                const QString text = rangeText(values, 2);
                dest.add(rt::Variant::fromString(name.isEmpty() ? text : name + QStringLiteral(" [") + text + QLatin1Char(']')));
            }
        } else if (values.count() >= 1 && isNumber(values.item(1))) {
            if (newflag)
                dest.add(rt::Variant::fromString(rangeText(values, 1)));
        } else {
            if (newflag)
                dest.add(newCollection());
            CollectionObject& entry = collectionIn(dest.item(p));
            for (int32_t i = 1; i <= values.count(); ++i) {
                if (newflag)
                    entry.items.add(newCollection());
                collectionIn(entry.items.item(i)).items.add(values.item(i));
            }
        }
    }
}

rt::Collection zzz_optimalparamextract(const rt::Collection& params, int32_t page, const std::shared_ptr<OutputObject>& outobj)
{
    CORV_PROC("QORTEX1", "zzz_optimalparamextract");
    rt::Collection result;
    if (params.isEmpty())
        return result;
    const auto ind = indicatorBehind(outobj);
    if (!ind)
        return result;
    QString text;
    rt::Collection paramcaption;
    rt::Collection ParamCodes;
    rt::Collection values;
    ind->GetParamSpace2(text, paramcaption, ParamCodes, values, -1);
    if (ParamCodes.count() != params.count())
        return result;
    for (int32_t i = 1; i <= params.count(); ++i) {
        const rt::Variant& entry = params.item(i);
        const auto code = int16_t(ParamCodes.item(i).toLong());
        if (entry.isString() || isNumber(entry)) {
            result.add(parsedEntry(entry, code));
            continue;
        }
        const rt::Collection& items = collectionIn(entry).items;
        if (items.count() >= 1 && (items.item(1).isString() || isNumber(items.item(1)))) {
            result.add(parsedEntry(items.item(page), code)); // a per-page entry
            continue;
        }
        auto series = std::make_shared<CollectionObject>();
        for (int32_t k = 1; k <= items.count(); ++k) {
            const rt::Collection& perPage = collectionIn(items.item(k)).items;
            series->items.add(perPage.count() > 1 ? perPage.item(page) : perPage.item(1));
        }
        result.add(rt::Variant::fromObject(series));
    }
    return result;
}

rt::Collection zzz_optimalparamextract2(const rt::Collection& paramcol, int32_t page, const rt::Collection& outobjs)
{
    CORV_PROC("QORTEX1", "zzz_optimalparamextract2");
    rt::Collection result;
    for (int32_t i = 1; i <= paramcol.count(); ++i) {
        const rt::Collection& list = collectionIn(paramcol.item(i)).items;
        auto one = std::make_shared<CollectionObject>();
        one->items = zzz_optimalparamextract(list, page, outobjs.item(i).objectAs<OutputObject>());
        result.add(rt::Variant::fromObject(one));
    }
    return result;
}

} // namespace corv::QORTEX1
