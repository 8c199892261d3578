#pragma once
// The instrument catalogue: the instrument table, the per-category ticker collections and the
// cache of shared data-source nodes per instrument, frequency and after-hours setting.
//
// LEAST FORM: the operations the object graph's data-source re-creation and ticker removal use.
// The table's discovery and merging of instruments come with the instrument catalogue. Kept in
// the header so that the model uses it without linking the data library.

#include "core/AppContext.h"
#include "core/err/Error.h"
#include "core/rt/Convert.h"
#include "data/FileModule.h"

#include <QString>

#include <functional>
#include <memory>

namespace corv::InstType {

inline Globals& catalogue() { return AppContext::current().state<Globals>(); }

// Builds the data-source node of a record at a frequency (the merged or synthetic instrument of
// the data-source subsystem). Installed by whoever owns those node classes.
struct NodeFactory {
    std::function<std::shared_ptr<Node>(int32_t index, double freq, bool AfterHoursFlag, double startdate)> make;
};
inline NodeFactory& nodeFactory() { return AppContext::current().state<NodeFactory>(); }

// Number of records in the table.
inline int32_t instCount()
{
    const auto& t = catalogue().instarray;
    return t.empty() ? 0 : int32_t(t.size()) - 1;
}

// Record `index` (1-based); error 9 outside the table.
inline InstRecord& record(int32_t index)
{
    auto& t = catalogue().instarray;
    if (index < 1 || index >= int32_t(t.size()))
        err::raise(9);
    return t[size_t(index)];
}

// The ticker collection of a category (-1 .. 20), created empty when missing; error 9 outside.
inline std::shared_ptr<TickerCollection>& typeinstcol(int32_t category, bool create = true)
{
    if (category < -1 || category > 20)
        err::raise(9);
    auto& c = catalogue().typeinstcol[size_t(category + 1)];
    if (!c && create)
        c = std::make_shared<TickerCollection>();
    return c;
}

// The key of a frequency in a record's node cache: the frequency as decimal text, "AH" appended
// for after-hours data.
inline QString nodeCacheKey(double freq, bool AfterHoursFlag)
{
    return rt::CStr(freq) + (AfterHoursFlag ? QStringLiteral("AH") : QString());
}

inline rt::KeyedList<std::shared_ptr<Node>>& mergeobjcol(InstRecord& r)
{
    if (!r.mergeobjcol)
        r.mergeobjcol = std::make_shared<rt::KeyedList<std::shared_ptr<Node>>>();
    return *r.mergeobjcol;
}

// The shared data-source node of a record at a frequency: from the record's cache, or made by
// the node factory and cached on the first request.
inline std::shared_ptr<Node> instfileobj(int32_t index, double freq, bool AfterHoursFlag, bool emptyfileobjflag,
                                         bool AllowHigherFrequencies, double startdate)
{
    InstRecord& r = record(index);
    const QString key = nodeCacheKey(freq, AfterHoursFlag);
    auto& cache = mergeobjcol(r);
    if (const auto* cached = cache.find(key))
        return *cached;
    const auto& make = nodeFactory().make;
    if (!make)
        err::raise(91, QStringLiteral("No data-source node class is installed"));
    auto node = make(index, freq, AfterHoursFlag, startdate);
    if (node)
        mergeobjcol(record(index)).add(node, key);
    return node;
}

// Removes from record instarrayindex's cache the first node whose uniqueid matches; the
// frequency plays no part in the match.
void InstFileObjRelease(int32_t instarrayindex, double frequency, int32_t uniqueid);

// True when the instrument has no cached data-source node.
inline bool IsEmptyInstFileObj(int32_t index)
{
    const InstRecord& r = record(index);
    return !r.mergeobjcol || r.mergeobjcol->isEmpty();
}

// True when any cached data-source node of the instrument is still held by a chart or a node.
bool InstFileObjDependent(int32_t index);

// Appends a record and answers its index.
inline int32_t zzz_getinfopackage(const QString& FileName, const QString& ticker, const QString& name,
                                  int16_t pathindex, int32_t columnbits, double freq, int16_t cat, bool flag)
{
    auto& t = catalogue().instarray;
    if (t.empty())
        t.resize(1);
    if (t.size() % 500 == 0)
        t.reserve(t.size() + 500);
    InstRecord r;
    r.FileName = FileName;
    r.Symbol = ticker;
    r.description = name;
    r.pathindex = pathindex;
    r.columnbits = columnbits;
    r.minfrequency = freq;
    r.Category = cat;
    t.push_back(std::move(r));
    (void)flag;
    return int32_t(t.size()) - 1;
}

// Registers ticker -> index in the current ticker collection when the ticker is not there yet.
// (Merging a second record of the same ticker into the first comes with the catalogue.)
inline void AddInst(const QString& ticker, int32_t index)
{
    auto& g = catalogue();
    if (!g.Instruments)
        g.Instruments = std::make_shared<TickerCollection>();
    if (!g.Instruments->contains(ticker))
        g.Instruments->add(index, ticker);
}

// True when the current ticker collection holds no index for the ticker.
inline bool IsUniqueInstTicker(const QString& ticker)
{
    const auto& g = catalogue();
    return !g.Instruments || !g.Instruments->contains(ticker);
}

} // namespace corv::InstType

// ---- Definitions that need the node class ----------------------------------------------------
#include "model/Node.h"
#include "model/OutputObject.h"

namespace corv::InstType {

// The catalogue's side of the end of an output reference: the last reference onto a cached
// data-source node lets the catalogue drop the node.
class CacheRelease : public InstrumentCacheRelease {
public:
    void InstFileObjRelease(int32_t instarrayindex, double frequency, int32_t uniqueid) override
    {
        InstType::InstFileObjRelease(instarrayindex, frequency, uniqueid);
    }
};

// Installs the catalogue's cache release in the current program state.
inline void installCacheRelease()
{
    AppContext::current().setService<InstrumentCacheRelease>(std::make_shared<CacheRelease>());
}

} // namespace corv::InstType

inline void corv::InstType::InstFileObjRelease(int32_t instarrayindex, double, int32_t uniqueid)
{
    InstRecord& r = record(instarrayindex);
    if (!r.mergeobjcol)
        return;
    for (int32_t i = 1; i <= r.mergeobjcol->count(); ++i) {
        const auto& n = r.mergeobjcol->item(i);
        if (n && n->uniqueid == uniqueid) {
            r.mergeobjcol->remove(i);
            return;
        }
    }
}

inline bool corv::InstType::InstFileObjDependent(int32_t index)
{
    const InstRecord& r = record(index);
    if (!r.mergeobjcol)
        return false;
    for (const auto& n : *r.mergeobjcol) {
        if (n && (n->Graph_Count > 0 || n->Dependency_Count > 0))
            return true;
    }
    return false;
}
