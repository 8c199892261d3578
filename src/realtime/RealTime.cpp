#include "realtime/RealTime.h"

#include "core/AppContext.h"
#include "core/err/Error.h"
#include "core/rt/Convert.h"

#include <algorithm>

namespace corv::RealTime {

Globals& globals() { return AppContext::current().state<Globals>(); }

void RTRedimRTFileData()
{
    auto& g = globals();
    const int32_t cols = g.RTMaxCols + 1;
    const int32_t oldRows = g.rows;
    const int32_t oldCols = g.rtfiledata.empty() || oldRows == 0 ? cols : int32_t(g.rtfiledata.size() / size_t(oldRows));
    std::vector<double> t(size_t(std::max(g.RTFileUniqueIdCount, 0)) * size_t(cols), 0.0);
    for (int32_t r = 0; r < std::min(oldRows, g.RTFileUniqueIdCount); ++r)
        for (int32_t c = 0; c < std::min(oldCols, cols); ++c)
            t[size_t(r) * size_t(cols) + size_t(c)] = g.rtfiledata[size_t(r) * size_t(oldCols) + size_t(c)];
    g.rtfiledata = std::move(t);
    g.rows = std::max(g.RTFileUniqueIdCount, 0);
}

double& rtfiledata(int32_t file, int32_t col)
{
    auto& g = globals();
    if (file < 1 || file > g.rows || col < 0 || col > g.RTMaxCols)
        err::raise(9);
    return g.rtfiledata[size_t(file - 1) * size_t(g.RTMaxCols + 1) + size_t(col)];
}

QString RTItemKey(const QString& ticker, double frequency, bool AfterHoursFlag)
{
    QString key = ticker + QStringLiteral("->FREQ") + rt::CStr(frequency);
    if (AfterHoursFlag)
        key += QStringLiteral("->AH");
    return key;
}

void RTRemoveItem(const QString& ticker, double frequency, bool AfterHoursFlag)
{
    auto& g = globals();
    const QString key = RTItemKey(ticker, frequency, AfterHoursFlag);
    if (std::find(g.registeredItems.begin(), g.registeredItems.end(), key) == g.registeredItems.end())
        return;
    g.removals.push_back({ticker, frequency, AfterHoursFlag});
}

} // namespace corv::RealTime
