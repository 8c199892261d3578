#pragma once
// The unique-number suffix of object names: a root name, optionally followed by " #" and a
// number of at least 2 ("Trading Strategy #2"). A name without a suffix counts as number 1.
//
// The suffix is found by scanning from the end of the name over decimal digits back to a "#";
// the character just before the "#" belongs to the suffix, whatever it is.

#include <QString>

#include <cstdint>
#include <functional>

namespace corv::QORTEX1 {

// The suffix number, 1 when there is none ("RSI #12" gives 12). Error 6 beyond the 32-bit range.
int32_t zzz_stripuniquenum(const QString& name);
// The name without its suffix ("RSI #12" gives "RSI").
QString zzz_striprootname(const QString& name);
// The suffix with the character before "#" (" #3"), or empty.
QString GetExtraText(const QString& text);
// The name with its suffix replaced by `extratext`, or with `extratext` appended.
QString SetExtraText(const QString& text, const QString& extratext);

// Object type code of the trading strategy.
inline constexpr int32_t kTradingStrategyObjectType = 180;

// The lowest object number of 1 or more that no input of the given object type with the same
// root name carries in a data cluster: the cluster's GetUniqueObjectNumber(objecttype, name).
using UniqueObjectNumberFn = std::function<int32_t(int32_t objecttype, const QString& name)>;

// A strategy name unique on the chart's current page. An empty `name` becomes
// "Trading Strategy" (also in the caller's variable). `uniqueObjectNumber` asks the data cluster
// of the chart's current page (Graph_Window.data).
QString GetTradingStrategyUniqueName(QString& name, const UniqueObjectNumberFn& uniqueObjectNumber);

// The same for a chart window: asks the data cluster of its current page (`graph.data`).
template <class Graph>
    requires requires(Graph& g) { g.data->GetUniqueObjectNumber(int32_t{}, QString{}); }
QString GetTradingStrategyUniqueName(QString& name, Graph& graph)
{
    return GetTradingStrategyUniqueName(name, [&graph](int32_t objecttype, const QString& n) {
        return int32_t(graph.data->GetUniqueObjectNumber(objecttype, n));
    });
}

} // namespace corv::QORTEX1
