#pragma once
// A node class for the node-protocol, output-reference and archiving tests: every class code
// with the memos its class keeps, a data cluster, a saved form that archives its cluster, and
// counters of the walks it received. Live nodes are counted, so that tests can check that a
// closed graph frees every node.

#include "ModelTestSupport.h"

#include "core/rt/VArray.h"
#include "model/ObjAlias.h"

#include <array>
#include <vector>

namespace corv::test {

class GraphNode : public Node {
public:
    static inline int live = 0;

    explicit GraphNode(int16_t type = ObjType::kIndicator, const QString& nodeName = {}) : GraphNode(type, nodeName, true)
    {
    }
    GraphNode(int16_t type, const QString& nodeName, bool withCluster)
    {
        ++live;
        Object_Type = type;
        name = nodeName;
        if (withCluster) {
            dc = std::make_shared<datacluster>();
            dc->Setup(-1, 6.0, 0);
        }
    }
    ~GraphNode() override { --live; }

    std::shared_ptr<datacluster> cluster() const override { return dc; }

    // Output i of the node's cluster, added on demand.
    std::shared_ptr<ColumnObject> output(int i)
    {
        while (dc->numberoutputs() < i)
            dc->AddOutput(i == 1 && dc->numberoutputs() == 0 ? QString("Close") : "Out" + QString::number(dc->numberoutputs() + 1));
        return dc->OutputColumn(rt::Variant::fromLong(i));
    }

    int16_t Refresh(int32_t g, int32_t c, int32_t id, int16_t circ, const rt::Variant& alias, double f,
                    double l) override
    {
        int32_t& memoId = circ != 0 ? LastCircularRefreshId : LastNormalRefreshId;
        int16_t& memoResult = circ != 0 ? LastCircularRefreshResult : LastNormalRefreshResult;
        const auto rule =
            Object_Type == ObjType::kTradingStrategy ? ObjectModule::MemoRule::NotGreater : ObjectModule::MemoRule::SameId;
        return ObjectModule::MemoVisit<int16_t>(memoId, memoResult, id, rule, [&]() -> int16_t {
            ++refreshes;
            const int16_t inputs = dc ? dc->Refresh(g, c, id, 0, circ, alias, f, l, 0) : int16_t(0);
            // A computing node refreshed in a circular pass prepares its cluster for it.
            if (circ != 0 && dc && dc->NumberInputs() > 0)
                dc->Setup_RefreshCircular(uniqueid, alias);
            return int16_t(inputs | (changed ? -1 : 0));
        });
    }
    void RefreshCircular(double& b, double e, int32_t source, const rt::Variant& alias) override
    {
        ++circularCalls;
        if (source != uniqueid && dc)
            dc->RefreshCircular(b, e, source, alias);
    }
    void OBJ_Unsetup_RefreshCircular(int32_t id) override
    {
        if (!ObjectModule::RepeatVisit(LastUnsetupRefreshCicularId, id, ObjectModule::MemoRule::NotGreater) && dc)
            dc->OBJ_Unsetup_RefreshCircular(id);
    }
    int32_t OBJ_FamilyTreeSearch(int32_t mode, int32_t target, int32_t id, const rt::Variant& alias) override
    {
        ++familyVisits;
        if (mode == 1 && target == uniqueid)
            return -1;
        if (Object_Type == ObjType::kDataFile || !dc)
            return 0;
        return ObjectModule::MemoVisit<int32_t>(
            LastFamilyTreeSearchId, LastFamilyTreeSearchResult, id, ObjectModule::MemoRule::SameId,
            [&] { return dc->OBJ_FamilyTreeSearch(mode, target, id, alias); }, true);
    }
    void OBJ_RefreshNames(int32_t id) override
    {
        if (!ObjectModule::RepeatVisit(LastRefreshNamesId, id) && dc) {
            ++nameRefreshes;
            dc->OBJ_RefreshNames(id, 0);
        }
    }
    void OBJ_PropagateNameChange(const QString& n, const QString& o, int32_t s, int32_t id) override
    {
        ++propagations;
        if (dc)
            dc->OBJ_PropagateNameChange(n, o, s, id);
    }
    void OBJ_FileCollect(int32_t id) override
    {
        if (!ObjectModule::RepeatVisit(LastFileCollectIDCount, id, ObjectModule::MemoRule::NotGreater)) {
            ++fileCollects;
            if (dc)
                dc->OBJ_FileCollect(id);
        }
    }
    void OBJ_FileCollect(int32_t, int16_t otherInstrument) override
    {
        ++fileCollects;
        otherInstrumentFlags.push_back(otherInstrument);
    }
    void OBJ_FreeMemory(int16_t fileflag, int16_t recursive, int32_t id) override
    {
        freeCalls.push_back({fileflag, recursive});
        if (recursive != 0 && dc)
            dc->OBJ_FreeMemory(fileflag, recursive, id);
    }
    int16_t OBJ_TimeZoneChange(double diff, int32_t id) override
    {
        if (ObjectModule::RepeatVisit(LastUserTimeZoneIdCount, id))
            return 0;
        ++timeZoneShifts;
        int16_t any = shiftsTime ? int16_t(-1) : int16_t(0);
        for (int32_t i = 1; dc && i <= dc->InputSourceOutObjs.count(); ++i)
            any = int16_t(any | dc->InputSourceOutObjs.item(i)->OBJ_TimeZoneChange(diff, id));
        return any;
    }
    void TerminateCircular() override
    {
        ++terminations;
        auto keep = std::move(dc);
        dc.reset();
    }
    std::shared_ptr<ObjAlias> aliasMap() const override { return alias; }

    // Saved form: frame, name, the cluster as a child slot.
    rt::Variant propertyarray() override
    {
        rt::VArray a = rt::VArray::propertyArray(6);
        a.item(1) = rt::Variant::fromLong(Object_Type == ObjType::kTradingStrategy ? ObjectModule::kTradeMarker
                                                                                   : ObjectModule::kMarker);
        a.item(2) = rt::Variant::fromInteger(Object_Type);
        a.item(3) = rt::Variant::fromDouble(1.21);
        a.item(4) = rt::Variant::fromString(name);
        a.item(5) = rt::Variant::fromInteger(backtested);
        ObjectModule::ObjectArchive(dc, a.item(6));
        return rt::Variant::fromArray(std::move(a));
    }
    void setPropertyarray(const rt::Variant& saved) override
    {
        auto& om = ObjectModule::globals();
        if (om.MakeFile_Abort_Flag)
            return;
        const rt::VArray& a = saved.array();
        const int32_t marker =
            Object_Type == ObjType::kTradingStrategy ? ObjectModule::kTradeMarker : ObjectModule::kMarker;
        if (ObjectModule::numericOr(a.get(1)) != marker || ObjectModule::numericOr(a.get(2)) != Object_Type) {
            ui::MsgBox("Error - Invalid array in node setup", ui::vbCritical);
            om.MakeFile_Abort_Flag = true;
            return;
        }
        restoredFrom = saved;
        name = a.get(4).toString();
        backtested = a.get(5).toInteger();
        dc = ObjectModule::UnArchiveAs<datacluster>(a.item(6));
    }

    std::shared_ptr<datacluster> dc;
    std::shared_ptr<ObjAlias> alias;
    rt::Variant restoredFrom;
    bool changed = false;
    bool shiftsTime = false;
    int16_t backtested = -1;
    int refreshes = 0;
    int circularCalls = 0;
    int familyVisits = 0;
    int nameRefreshes = 0;
    int propagations = 0;
    int fileCollects = 0;
    int timeZoneShifts = 0;
    int terminations = 0;
    std::vector<int16_t> otherInstrumentFlags;
    std::vector<std::pair<int16_t, int16_t>> freeCalls;
};

// A reference onto output `out` of src (0: the date column).
inline std::shared_ptr<OutputObject> refTo(const std::shared_ptr<GraphNode>& src, int out = 1, int16_t genName = 0,
                                           int16_t depFlag = -1)
{
    auto r = std::make_shared<OutputObject>();
    if (out == 0)
        r->SetupDate(src, src->dc->IndexColumn(), genName, depFlag);
    else
        r->Setup(src, src->output(out), src->dc->IndexColumn(), genName, depFlag);
    return r;
}

// Makes output `out` of src an input of consumer.
inline void feed(const std::shared_ptr<GraphNode>& consumer, const std::shared_ptr<GraphNode>& src, int out = 1)
{
    consumer->dc->AddInput(refTo(src, out), QString(), 0, 0);
}

// Registers the node classes with archiving for the test's duration: computing nodes are made
// empty and restored; data sources are re-created from their saved form as new nodes.
class GraphTest : public ModelTest {
protected:
    GraphTest()
    {
        GraphNode::live = 0;
        for (int16_t code : kCodes)
            previous_.push_back(ObjectModule::RegisteredObjectClass(code));
        for (int16_t code : {ObjType::kIndicator, ObjType::kPrediction, ObjType::kTradingStrategy, ObjType::kAlert})
            ObjectModule::RegisterObjectClass(
                code, {[code] { return std::make_shared<GraphNode>(code, QString(), true); }, nullptr});
        for (int16_t code : {ObjType::kDataFile, ObjType::kMergedInstrument, ObjType::kSyntheticInstrument})
            ObjectModule::RegisterObjectClass(code, {nullptr, [this, code](const rt::Variant& a, bool other) {
                                                         ++recreations;
                                                         otherInstrumentArgs.push_back(other);
                                                         auto n = std::make_shared<GraphNode>(code, QString(), false);
                                                         n->setPropertyarray(a);
                                                         return std::shared_ptr<Node>(n);
                                                     }});
    }
    // The registrations the program had before the test come back afterwards.
    ~GraphTest() override
    {
        for (size_t i = 0; i < kCodes.size(); ++i) {
            if (previous_[i].create || previous_[i].recreate)
                ObjectModule::RegisterObjectClass(kCodes[i], previous_[i]);
            else
                ObjectModule::UnregisterObjectClass(kCodes[i]);
        }
    }

    rt::Variant saveInPass(const std::shared_ptr<Archivable>& obj)
    {
        ObjectModule::StartObject_Archiving();
        rt::Variant v;
        ObjectModule::ObjectArchive(obj, v);
        ObjectModule::EndObject_Archiving(false);
        return v;
    }
    template <class T>
    std::shared_ptr<T> restoreInPass(const rt::Variant& v)
    {
        ObjectModule::StartObject_UnArchiving();
        auto obj = ObjectModule::UnArchiveAs<T>(v);
        ObjectModule::EndObject_UnArchiving(false);
        return obj;
    }

    int recreations = 0;
    std::vector<bool> otherInstrumentArgs;

private:
    static constexpr std::array<int16_t, 7> kCodes{100, 110, 140, 180, 230, 250, 270};
    std::vector<ObjectModule::ObjectClass> previous_;
};

inline std::shared_ptr<GraphNode> gnode(int16_t type, const QString& name)
{
    return std::make_shared<GraphNode>(type, name);
}

} // namespace corv::test
