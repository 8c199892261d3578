#include "indicators/ParamMapping.h"

#include "core/err/ProcFrame.h"
#include "core/rt/Strings.h"
#include "model/OutputObjectUtils.h"

namespace corv::QORTEX1 {

namespace {

// A series link: its first element is a collection whose first element is a text.
bool isSeriesLink(const rt::Variant& v)
{
    const auto c = v.isObject() ? v.objectAs<CollectionObject>() : nullptr;
    if (!c || c->count() < 1)
        return false;
    const rt::Variant& first = c->items.item(1);
    const auto names = first.isObject() ? first.objectAs<CollectionObject>() : nullptr;
    return names && names->count() >= 1 && names->items.item(1).isString();
}

} // namespace

void ParamMapping_SetupParamForm(rt::Collection& OptimizationLinks, const rt::Collection& prm)
{
    CORV_PROC("QORTEX1", "ParamMapping_SetupParamForm");
    for (int32_t i = 1; i <= prm.count(); ++i) {
        const auto values = prm.item(i).objectAs<CollectionObject>();
        if (!values)
            continue;
        for (int32_t j = 1; j <= values->count(); ++j) {
            const rt::Variant& v = values->items.item(j);
            if ((v.isString() && v.toString().contains(QLatin1Char(']'))) || isSeriesLink(v))
                OptimizationLinks.add(v);
        }
    }
}

QString ParamMapping_getlinkname(const QString& link)
{
    const qsizetype p = link.indexOf(QLatin1Char('['));
    // A text that starts with "[" has nothing in front of its bracket: its name is empty.
    if (p >= 0)
        return rt::Trim(link.left(std::max<qsizetype>(0, p - 1)));
    return rt::Trim(link);
}

} // namespace corv::QORTEX1
