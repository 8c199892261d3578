#include "data/InstType.h"

#include "core/AppContext.h"
#include "core/err/Error.h"
#include "core/err/ProcFrame.h"
#include "core/rt/VArray.h"
#include "core/rt/Convert.h"
#include "core/settings/DirectoryList.h"
#include "data/CatalogueDirectories.h"
#include "data/FileObject.h"
#include "core/helpers/Frequency.h"
#include "core/helpers/Globals.h"
#include "data/HedgeObject.h"
#include "data/InstrumentObject.h"
#include "data/MergeObject.h"
#include "model/Node.h"
#include "model/OutputObject.h"
#include "model/datacluster.h"

#include <limits>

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
    // Charts ask again and again for the same few frequencies: the last key made is kept, so
    // that a repeated request does not format the number anew.
    thread_local double lastFreq = std::numeric_limits<double>::quiet_NaN();
    thread_local bool lastAH = false;
    thread_local QString lastKey;
    if (freq != lastFreq || AfterHoursFlag != lastAH) {
        lastKey = rt::CStr(freq) + (AfterHoursFlag ? QStringLiteral("AH") : QString());
        lastFreq = freq;
        lastAH = AfterHoursFlag;
    }
    return lastKey;
}

rt::KeyedList<std::shared_ptr<Node>>& mergeobjcol(InstRecord& r)
{
    if (!r.mergeobjcol)
        r.mergeobjcol = std::make_shared<rt::KeyedList<std::shared_ptr<Node>>>();
    return *r.mergeobjcol;
}

namespace {

bool isExpressionTicker(const QString& ticker)
{
    return ticker.startsWith(QLatin1Char('[')) && ticker.indexOf(QLatin1Char(']')) == ticker.size() - 1;
}

// The record's sources for a request: its own and its members' data sources, without server
// sources made for another request and, unless higher frequencies are allowed, without sources
// finer than asked while others remain; an exact match keeps only the equivalent frequencies.
std::vector<std::shared_ptr<Node>> requestSources(int32_t index, double freq, bool AfterHoursFlag, bool AllowHigher,
                                                  double startdate)
{
    std::vector<std::shared_ptr<Node>> cached;
    if (const auto& c = record(index).mergeobjcol)
        for (const auto& n : *c)
            cached.push_back(n);
    std::vector<std::shared_ptr<Node>> sources;
    sources.push_back(zzz_getfileobj(index, freq, AfterHoursFlag, cached, startdate));
    const std::vector<int32_t> members = record(index).mergeindexes;
    for (int32_t m : members)
        if (record(m).pathindex != -1)
            sources.push_back(zzz_getfileobj(m, freq, AfterHoursFlag, cached, startdate));
    auto fileOf = [](const std::shared_ptr<Node>& n) { return dynamic_cast<const FileObject*>(n.get()); };
    auto dropFromEnd = [&](auto&& drop) {
        for (size_t k = sources.size(); k-- > 0;)
            if (const FileObject* f = fileOf(sources[k]); f && drop(*f))
                sources.erase(sources.begin() + std::ptrdiff_t(k));
    };
    dropFromEnd([&](const FileObject& f) {
        if (f.FileType == FileTypes::kQuoteCom)
            return f.frequency != freq && f.AfterHoursFlag != AfterHoursFlag;
        return (f.FileType == FileTypes::kOmega2000 || f.FileType == FileTypes::kUmds ||
                f.FileType == FileTypes::kEsignal) &&
               f.frequency != freq;
    });
    if (!AllowHigher)
        dropFromEnd([&](const FileObject& f) { return sources.size() > 1 && f.frequency < freq; });
    const bool dde = QORTEX1::globals().RealTimeServerName == QLatin1String("Dexarch");
    bool exact = false;
    for (const auto& n : sources)
        if (const FileObject* f = fileOf(n); f && f->frequency == freq && !(dde && f->FileType == FileTypes::kKVXFeed))
            exact = true;
    if (exact)
        dropFromEnd([&](const FileObject& f) { return !QORTEX1::FrequencyNew_EquivalentFrequencyCheck(f.frequency, freq); });
    return sources;
}

std::shared_ptr<Node> makeInstrumentNode(int32_t index, double freq, bool AfterHoursFlag, bool emptyfileobjflag,
                                         bool AllowHigher, double startdate)
{
    const QString key = nodeCacheKey(freq, AfterHoursFlag);
    std::shared_ptr<Node> node;
    if (isExpressionTicker(record(index).Symbol)) {
        auto h = std::make_shared<HedgeObject>();
        const InstRecord r = record(index);
        h->Setup(index, r.Symbol, r.description, freq, InstCategory(index));
        node = h;
    } else {
        auto sources = requestSources(index, freq, AfterHoursFlag, AllowHigher, startdate);
        auto m = std::make_shared<MergeObject>();
        if (sources.empty())
            return m; // nothing to merge: not set up and not filed
        m->Setup(sources, InstCategory(index), freq);
        node = m;
    }
    if (!emptyfileobjflag) {
        node->instarrayindex = index;
        mergeobjcol(record(index)).add(node, key);
    }
    return node;
}

} // namespace

std::shared_ptr<Node> instfileobj(int32_t index, double freq, bool AfterHoursFlag, bool emptyfileobjflag,
                                  bool AllowHigherFrequencies, double startdate)
{
    CORV_PROC("InstType", "instfileobj");
    InstRecord& r = record(index);
    const QString key = nodeCacheKey(freq, AfterHoursFlag);
    auto& cache = mergeobjcol(r);
    if (const auto* cached = cache.find(key))
        return *cached;
    // An installed factory (tests, other node classes) makes the node; else the merged or
    // synthetic instrument of the record.
    if (!nodeFactory().make)
        return makeInstrumentNode(index, freq, AfterHoursFlag, emptyfileobjflag, AllowHigherFrequencies, startdate);
    auto node = nodeFactory().make(index, freq, AfterHoursFlag, startdate);
    if (node)
        mergeobjcol(record(index)).add(node, key);
    return node;
}

bool IsEmptyInstFileObj(int32_t index)
{
    const InstRecord& r = record(index);
    return !r.mergeobjcol || r.mergeobjcol->isEmpty();
}

void reserveRecords(int32_t room, int32_t step)
{
    auto& g = catalogue();
    if (int64_t(g.instarrayubound) < int64_t(instCount()) + room) {
        if (int64_t(g.instarrayubound) + step > INT32_MAX - 1)
            err::raise(6); // overflow
        g.instarrayubound += step;
        g.instarray.reserve(size_t(g.instarrayubound) + 1);
    }
}

namespace {

InstRecord& appendRecord()
{
    auto& t = catalogue().instarray;
    if (t.empty())
        t.resize(1);
    reserveRecords(1, 500);
    t.emplace_back();
    return t.back();
}

int32_t fillRecord(InstRecord& r, const QString& FileName, const QString& ticker, const QString& name,
                   int32_t columnbits, double freq, int16_t cat)
{
    r.Symbol = ticker;
    r.description = name.isEmpty() ? ticker : name;
    r.FileName = FileName;
    r.columnbits = columnbits;
    r.frequency = r.minfrequency = r.maxfrequency = freq;
    r.Category = cat;
    return instCount();
}

void registerRecord(int32_t index, int16_t pathindex)
{
    if (pathindex <= 0)
        return;
    record(index).pathindex = pathindex;
    // Callers that keep records of their own set no current collection and register nothing.
    if (catalogue().Instruments)
        AddInst(record(index).Symbol, index);
}

} // namespace

int32_t zzz_getinfopackage(const QString& FileName, const QString& ticker, const QString& name,
                           int16_t pathindex, int32_t columnbits, double freq, int16_t cat, bool flag)
{
    CORV_PROC("InstType", "zzz_getinfopackage");
    InstRecord& r = appendRecord();
    r.DataSaved = flag;
    const int32_t index = fillRecord(r, FileName, ticker, name, columnbits, freq, cat);
    registerRecord(index, pathindex);
    return index;
}

int32_t zzz_getinfopackage2(const rt::Variant& var, int16_t pathindex, int16_t cat)
{
    CORV_PROC("InstType", "zzz_getinfopackage2");
    if (!var.isArray() || !var.array().isAllocated() || var.array().dims() != 1 || var.array().lbound() > 1 || var.array().ubound() < 5)
        err::raise(9, QStringLiteral("Subscript out of range: an instrument package holds five values"));
    const rt::VArray& a = var.array();
    const QString ticker = a.item(1).toString();
    const QString description = a.item(2).toString();
    const QString FileName = a.item(3).toString();
    const int32_t columnbits = a.item(4).toLong();
    const double freq = a.item(5).toDouble();
    return zzz_getinfopackage(FileName, ticker, description, pathindex, columnbits, freq, cat, false);
}

int32_t zzz_getinfopackage3(const QString& FileName, const QString& ticker, const QString& name, int32_t columnbits,
                            const std::shared_ptr<rt::KeyedList<QString>>& ColumnNames, int16_t pathindex,
                            double freq, int16_t cat)
{
    CORV_PROC("InstType", "zzz_getinfopackage3");
    InstRecord& r = appendRecord();
    if (columnbits == 0)
        r.ColumnNames = ColumnNames;
    const int32_t index = fillRecord(r, FileName, ticker, name, columnbits, freq, cat);
    registerRecord(index, pathindex);
    return index;
}

void AddInst(const QString& ticker, int32_t index)
{
    CORV_PROC("InstType", "AddInst");
    auto& g = catalogue();
    if (!g.Instruments)
        err::raise(91);
    const int32_t* found = g.Instruments->find(ticker);
    if (!found || *found == 0)
        g.Instruments->add(index, ticker);
    else
        InstTypeAdd(index, *found);
}

void RemoveInst(const QString& ticker)
{
    auto& g = catalogue();
    if (g.Instruments && g.Instruments->contains(ticker))
        g.Instruments->remove(ticker);
}

bool IsUniqueInstTicker(const QString& ticker)
{
    const auto& g = catalogue();
    return !g.Instruments || !g.Instruments->contains(ticker);
}

namespace {

// A member joins a record whose nodes are already handed out: its data source is added to them
// (a server member's per node at the node's frequency; a file member's once, to each node whose
// frequency is not above the file's).
void joinCachedNodes(int32_t addindex, int32_t origindex)
{
    auto cache = record(origindex).mergeobjcol;
    if (!cache || cache->isEmpty())
        return;
    std::vector<std::shared_ptr<Node>> nodes;
    for (const auto& n : *cache)
        nodes.push_back(n);
    auto frequencyOf = [](const std::shared_ptr<Node>& n) {
        const auto dc = n ? n->cluster() : nullptr;
        return dc ? dc->frequency : 0.0;
    };
    auto addTo = [](const std::shared_ptr<Node>& n, const std::shared_ptr<Node>& source) {
        if (auto* inst = dynamic_cast<InstrumentObject*>(n.get()))
            inst->SetupAdd(source);
    };
    if (record(addindex).pathindex == 9999) {
        for (const auto& n : nodes)
            addTo(n, zzz_getfileobj(addindex, frequencyOf(n), false, nodes, 0));
        return;
    }
    const auto source = zzz_getfileobj(addindex, frequencyOf(nodes.front()), false, nodes, 0);
    const auto* file = dynamic_cast<const FileObject*>(source.get());
    const double fileFrequency = file ? file->frequency : 0.0;
    for (const auto& n : nodes)
        if (frequencyOf(n) <= fileFrequency)
            addTo(n, source);
}

} // namespace

void InstTypeAdd(int32_t addindex, int32_t origindex)
{
    CORV_PROC("InstType", "InstTypeAdd");
    if (origindex == addindex || addindex == 0)
        return;
    const InstRecord& added = record(addindex);
    auto sameSource = [&](const InstRecord& r) {
        return r.FileName == added.FileName && r.pathindex == added.pathindex;
    };
    InstRecord& primary = record(origindex);
    if (sameSource(primary))
        return;
    for (int32_t m : primary.mergeindexes)
        if (sameSource(record(m)))
            return;
    if (primary.mergecount == INT16_MAX)
        err::raise(6);
    const auto& dirs = FileModule::directoryGlobals();
    if (added.pathindex < 1 || added.pathindex > dirs.DirFileType.count())
        err::raise(9);
    const bool quoteCom = dirs.DirFileType.item(added.pathindex) == FileTypes::kQuoteCom;
    ++primary.mergecount;
    primary.mergeindexes.push_back(addindex);
    if (quoteCom)
        primary.description = added.description;
    ReCalcMinMaxFreq(origindex);
    joinCachedNodes(addindex, origindex);
    record(addindex).mergedtoindex = origindex;
}

int16_t InstCategory(int32_t index)
{
    if (index == 0)
        return -2;
    const InstRecord& r = record(index);
    const auto& dirs = FileModule::directoryGlobals();
    if (r.pathindex < 1 || r.pathindex > dirs.DirCategory.count())
        return -2;
    const int16_t cat = dirs.DirCategory.item(r.pathindex);
    if (cat != 19)
        return cat;
    if (dirs.DirInst.count() < r.pathindex || !dirs.DirInst.item(r.pathindex))
        return -2;
    const auto& cats = FileModule::globals().DialDataDownloadCategories;
    int32_t position = 0;
    int16_t result = 19;
    bool found = false;
    FileModule::forEachDirInstrument(*dirs.DirInst.item(r.pathindex), [&](int32_t i) {
        ++position;
        if (found || i < 1 || i > instCount() || record(i).Symbol != r.Symbol)
            return;
        found = true;
        if (position <= cats.count())
            result = cats.item(position);
    });
    return result;
}

void ReCalcMinMaxFreq(int32_t index)
{
    InstRecord& r = record(index);
    r.minfrequency = r.maxfrequency = r.frequency;
    for (int32_t m : r.mergeindexes) {
        const InstRecord& member = record(m);
        if (member.pathindex < 0)
            continue;
        if (member.frequency > r.minfrequency)
            r.minfrequency = member.frequency;
        else if (member.frequency < r.maxfrequency)
            r.maxfrequency = member.frequency;
    }
}

void UpdateMinMaxFreqs()
{
    for (int32_t i = 1; i <= instCount(); ++i)
        if (record(i).pathindex >= 0)
            ReCalcMinMaxFreq(i);
}

int32_t InstFileObjUniqueId(int32_t index)
{
    const InstRecord& r = record(index);
    if (!r.mergeobjcol || r.mergeobjcol->isEmpty())
        return 0;
    const auto& n = r.mergeobjcol->item(1);
    return n ? n->uniqueid : 0;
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
