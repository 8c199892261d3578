// Synthetic instrument: class, saved form, bookkeeping and chart links.

#include "data/HedgeObject.h"

#include "core/err/ProcFrame.h"
#include "core/rt/VArray.h"
#include "model/ObjectModule.h"
#include "model/OutputObject.h"

#include <algorithm>

namespace corv {

namespace {

// The instrument as its merged series' data files see it: a chart with the instrument's identity.
class HedgeRelay : public QObject, public RealTimeListener {
public:
    explicit HedgeRelay(HedgeObject& h) : h_(h) {}
    int32_t listenerUniqueId() const override { return h_.uniqueid; }
    bool GraphLoaded() override { return h_.GraphLoaded(); }
    void zzz_Graph_UpdateLastPrice(int32_t rtFile) override { h_.zzz_Graph_UpdateLastPrice(rtFile); }
    void UpdateFullBar(const QString& ticker, double lastDate, double ServerTime, bool recalculate,
                       int32_t newDataFlag) override
    {
        h_.UpdateFullBar(ticker, lastDate, ServerTime, recalculate, newDataFlag);
    }

private:
    HedgeObject& h_;
};

int32_t idOf(QObject* graph)
{
    const auto* l = dynamic_cast<const RealTimeListener*>(graph);
    return l ? l->listenerUniqueId() : 0;
}

} // namespace

HedgeObject::HedgeObject() : relay_(std::make_unique<HedgeRelay>(*this))
{
    Object_Type = kObjectType;
    dc_ = std::make_shared<datacluster>();
}

HedgeObject::~HedgeObject() = default;

template <class F>
void HedgeObject::forEachSource(F&& visit) const
{
    int32_t last = -1;
    for (int32_t j = 1; j <= dc_->NumberInputs(); ++j) {
        const auto src = inputSourceNode(*dc_, j);
        if (!src || src->uniqueid == last)
            continue;
        last = src->uniqueid;
        auto* inst = dynamic_cast<InstrumentObject*>(src.get());
        if (inst && visit(*inst))
            return;
    }
}

int32_t HedgeObject::GetNumberFiles()
{
    CORV_PROC("HedgeObject", "GetNumberFiles");
    int32_t n = 0;
    forEachSource([&](InstrumentObject& s) {
        n += s.GetNumberFiles();
        return false;
    });
    return n;
}

QString HedgeObject::GetFileType(int32_t filenum)
{
    CORV_PROC("HedgeObject", "GetFileType");
    QString answer;
    int32_t c = 0;
    forEachSource([&](InstrumentObject& s) {
        const int32_t n = s.GetNumberFiles();
        if (c < filenum && filenum <= c + n) {
            answer = s.GetFileType(filenum - c);
            return true;
        }
        c += n;
        return false;
    });
    return answer;
}

bool HedgeObject::savedDataValues() const
{
    bool saved = false;
    forEachSource([&](InstrumentObject& s) { return saved = s.savedDataValues(); });
    return saved;
}

void HedgeObject::ReSetRealTimeFileObj_DontReadMeEverFlag()
{
    CORV_PROC("HedgeObject", "ReSetRealTimeFileObj_DontReadMeEverFlag");
    forEachSource([](InstrumentObject& s) {
        s.ReSetRealTimeFileObj_DontReadMeEverFlag();
        return false;
    });
}

void HedgeObject::AddGraphLink(QObject* graph)
{
    CORV_PROC("HedgeObject", "AddGraphLink");
    forEachSource([&](InstrumentObject& s) {
        s.AddGraphLink(relay_.get());
        return false;
    });
    if (graph)
        GraphLinks.emplace_back(graph);
}

void HedgeObject::RemoveGraphLink(QObject* graph)
{
    CORV_PROC("HedgeObject", "RemoveGraphLink");
    forEachSource([&](InstrumentObject& s) {
        s.RemoveGraphLink(relay_.get());
        return false;
    });
    const int32_t id = idOf(graph);
    auto it = std::find_if(GraphLinks.begin(), GraphLinks.end(),
                           [id](const QPointer<QObject>& l) { return l && idOf(l.data()) == id; });
    if (graph && it != GraphLinks.end())
        GraphLinks.erase(it);
}

rt::Variant HedgeObject::GetRealTimeFileObjRTPriceIndex(const QString& ColumnName)
{
    CORV_PROC("HedgeObject", "GetRealTimeFileObjRTPriceIndex");
    if (RTfileuniqueid == 0)
        return rt::Variant::fromInteger(0);
    for (int32_t j = 1; j <= dc_->NumberInputs(); ++j) {
        const auto ref = dc_->InputSource(rt::Variant::fromLong(j));
        if (!ref || !ref->Source)
            continue;
        if (ColumnName == ref->NullColumnName || samePriceKind(ColumnName, ref->NullColumnName, false))
            return rt::Variant::fromInteger(ref->Source->data()->GetOutObjPosition(*ref, 0));
    }
    return rt::Variant::fromInteger(0);
}

void HedgeObject::OBJ_FreeMemory(int16_t fileflag, int16_t RecursiveFlag, int32_t FreeMemoryId)
{
    CORV_PROC("HedgeObject", "OBJ_FreeMemory");
    if (Refresh_Count == 0)
        dc_->setNumberRows(0);
    if (RecursiveFlag != 0)
        dc_->OBJ_FreeMemory(fileflag, RecursiveFlag, FreeMemoryId);
}

void HedgeObject::OBJ_FileCollect(int32_t LocalFileCollectIDCount)
{
    CORV_PROC("HedgeObject", "OBJ_FileCollect");
    if (!ObjectModule::RepeatVisit(LastFileCollectIDCount, LocalFileCollectIDCount, ObjectModule::MemoRule::NotGreater))
        dc_->OBJ_FileCollect(LocalFileCollectIDCount);
}

int32_t HedgeObject::OBJ_FamilyTreeSearch(int32_t SearchMode, int32_t TargetUniqueId, int32_t FamilyTreeSearchId,
                                          const rt::Variant& alias)
{
    CORV_PROC("HedgeObject", "OBJ_FamilyTreeSearch");
    if (SearchMode == 1 && TargetUniqueId == uniqueid)
        return -1;
    return dc_->OBJ_FamilyTreeSearch(SearchMode, TargetUniqueId, FamilyTreeSearchId, alias);
}

void HedgeObject::OBJ_PropagateNameChange(const QString& NewName, const QString& oldname, int32_t sourceuniqueid,
                                          int32_t PropagateNameChangeId)
{
    CORV_PROC("HedgeObject", "OBJ_PropagateNameChange");
    dc_->OBJ_PropagateNameChange(NewName, oldname, sourceuniqueid, PropagateNameChangeId);
}

void HedgeObject::OBJ_RefreshNames(int32_t refreshnameid)
{
    CORV_PROC("HedgeObject", "OBJ_RefreshNames");
    if (!ObjectModule::RepeatVisit(LastRefreshNamesId, refreshnameid))
        dc_->OBJ_RefreshNames(refreshnameid, 0);
}

void HedgeObject::OBJ_Unsetup_RefreshCircular(int32_t UnsetupRefreshCicularId)
{
    CORV_PROC("HedgeObject", "OBJ_Unsetup_RefreshCircular");
    if (!ObjectModule::RepeatVisit(LastUnsetupRefreshCicularId, UnsetupRefreshCicularId,
                                   ObjectModule::MemoRule::NotGreater))
        dc_->OBJ_Unsetup_RefreshCircular(UnsetupRefreshCicularId);
}

rt::Variant HedgeObject::propertyarray()
{
    CORV_PROC("HedgeObject", "propertyarray");
    rt::VArray a = rt::VArray::propertyArray(6);
    a.item(1) = rt::Variant::fromLong(ObjectModule::kMarker);
    a.item(2) = rt::Variant::fromInteger(kObjectType);
    a.item(3) = rt::Variant::fromDouble(kVersion);
    a.item(4) = rt::Variant::fromString(Symbol);
    a.item(5) = rt::Variant::fromString(name);
    a.item(6) = rt::Variant::fromLong(Category);
    return rt::Variant::fromArray(std::move(a));
}

} // namespace corv
