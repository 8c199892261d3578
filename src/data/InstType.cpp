#include "data/InstType.h"

#include "core/AppContext.h"
#include "core/err/Error.h"
#include "core/rt/Convert.h"
#include "model/Node.h"
#include "model/OutputObject.h"

namespace corv::InstType {

Globals& catalogue()
{
    return AppContext::current().state<Globals>();
}

NodeFactory& nodeFactory()
{
    return AppContext::current().state<NodeFactory>();
}

int32_t instCount()
{
    const auto& t = catalogue().instarray;
    return t.empty() ? 0 : int32_t(t.size()) - 1;
}

InstRecord& record(int32_t index)
{
    auto& t = catalogue().instarray;
    if (index < 1 || index >= int32_t(t.size()))
        err::raise(9);
    return t[size_t(index)];
}

std::shared_ptr<TickerCollection>& typeinstcol(int32_t category, bool create)
{
    if (category < -1 || category > 20)
        err::raise(9);
    auto& c = catalogue().typeinstcol[size_t(category + 1)];
    if (!c && create)
        c = std::make_shared<TickerCollection>();
    return c;
}

QString nodeCacheKey(double freq, bool AfterHoursFlag)
{
    return rt::CStr(freq) + (AfterHoursFlag ? QStringLiteral("AH") : QString());
}

rt::KeyedList<std::shared_ptr<Node>>& mergeobjcol(InstRecord& r)
{
    if (!r.mergeobjcol)
        r.mergeobjcol = std::make_shared<rt::KeyedList<std::shared_ptr<Node>>>();
    return *r.mergeobjcol;
}

std::shared_ptr<Node> instfileobj(int32_t index, double freq, bool AfterHoursFlag, bool /*emptyfileobjflag*/,
                                  bool /*AllowHigherFrequencies*/, double startdate)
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

bool IsEmptyInstFileObj(int32_t index)
{
    const InstRecord& r = record(index);
    return !r.mergeobjcol || r.mergeobjcol->isEmpty();
}

int32_t zzz_getinfopackage(const QString& FileName, const QString& ticker, const QString& name,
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

void AddInst(const QString& ticker, int32_t index)
{
    auto& g = catalogue();
    if (!g.Instruments)
        g.Instruments = std::make_shared<TickerCollection>();
    if (!g.Instruments->contains(ticker))
        g.Instruments->add(index, ticker);
}

bool IsUniqueInstTicker(const QString& ticker)
{
    const auto& g = catalogue();
    return !g.Instruments || !g.Instruments->contains(ticker);
}

namespace {

// The catalogue's side of the end of an output reference: the last reference onto a cached
// data-source node lets the catalogue drop the node.
class CacheRelease : public InstrumentCacheRelease {
public:
    void InstFileObjRelease(int32_t instarrayindex, double frequency, int32_t uniqueid) override
    {
        InstType::InstFileObjRelease(instarrayindex, frequency, uniqueid);
    }
};

} // namespace

void installCacheRelease()
{
    AppContext::current().setService<InstrumentCacheRelease>(std::make_shared<CacheRelease>());
}

void InstFileObjRelease(int32_t instarrayindex, double, int32_t uniqueid)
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

bool InstFileObjDependent(int32_t index)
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

} // namespace corv::InstType
