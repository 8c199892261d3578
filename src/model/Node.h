#pragma once
// The node protocol: the operations every node of a chart's node graph answers.
//
// Behind a chart lies a graph of nodes (indicators, predictions, trading strategies, alerts,
// data sources, merged and synthetic instruments). Each node owns one data cluster whose inputs
// are output references onto other nodes. Work on the graph runs as walks: a caller takes a
// fresh pass id from one of the counters of ObjectModule and calls an operation on a node; the
// node hands it to its cluster, the cluster to each input reference, each reference to its
// source. A node that keeps a memo for a walk records the pass id before it works and answers a
// repeated visit of the same walk from memory (ObjectModule::RepeatVisit / MemoVisit), which
// keeps every walk finite, also round the cycle of a circular trading strategy.
//
// Each class answers only a subset of the operations: an operation a class does not answer
// raises error 438 ("Object doesn't support this property or method").
//
// Lifetime: an owner holds its children through std::shared_ptr (a node its cluster, a cluster
// its input references, a reference its source); back-links are std::weak_ptr. The one cycle the
// graph may hold (a circular trading strategy) is broken by the strategy's TerminateCircular.

#include "core/err/Error.h"
#include "core/rt/Variant.h"
#include "model/ObjectModule.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace corv {

class datacluster;
class ObjAlias;

// Class codes: the value of Object_Type and element 2 of every saved form.
namespace ObjType {
inline constexpr int16_t kWorkspace = 10;
inline constexpr int16_t kChartWindow = 50;
inline constexpr int16_t kIndicator = 100;
inline constexpr int16_t kPrediction = 110;
inline constexpr int16_t kNetwork = 120;
inline constexpr int16_t kDataCluster = 130;
inline constexpr int16_t kDataFile = 140;
inline constexpr int16_t kValueColumn = 150;
inline constexpr int16_t kOutputReference = 160;
inline constexpr int16_t kChartSeries = 170;
inline constexpr int16_t kTradingStrategy = 180;
inline constexpr int16_t kZoomEntry = 190;
inline constexpr int16_t kSubgraph = 195;
inline constexpr int16_t kTradingStatistics = 210;
inline constexpr int16_t kPredictionStatistics = 220;
inline constexpr int16_t kMergedInstrument = 230;
inline constexpr int16_t kDateColumn = 240;
inline constexpr int16_t kAlert = 250;
inline constexpr int16_t kCustomTemplate = 260;
inline constexpr int16_t kSyntheticInstrument = 270;
inline constexpr int16_t kUserDrawing = 280;
inline constexpr int16_t kMainWindow = 909;
} // namespace ObjType

class Node : public Archivable {
public:
    // Takes the next identity from ObjectModule::UniqueIdCount (an overflow raises error 6).
    Node();
    ~Node() override;

    // ---- Members the protocol reads and writes by name ------------------------------------
    int16_t Object_Type = 0;
    int32_t uniqueid = 0;
    // Display name; references compose their display names from it.
    QString name;
    // Live output references with dependency flag -1 onto this node (consumers computing from it).
    int32_t Dependency_Count = 0;
    // Live output references with dependency flag 0 (held by charts), plus chart pages showing it.
    int32_t Graph_Count = 0;
    // Output references that have drawn values from the node since their last memory release.
    int32_t Refresh_Count = 0;
    // Trading strategy: the part of Dependency_Count its own cycle accounts for.
    int16_t DependencyCountWithCircular = 0;
    // Data file, merged and synthetic instrument: index in the instrument catalogue (0 or less: none).
    int32_t instarrayindex = 0;
    // Merged instrument: its values are kept and saved with the chart.
    int16_t SaveDataValues = 0;

    // ---- Walk memos (each class uses the ones its walks keep; never saved) ----------------
    int32_t LastNormalRefreshId = 0;
    int16_t LastNormalRefreshResult = 0;
    int32_t LastCircularRefreshId = 0;
    int16_t LastCircularRefreshResult = 0;
    int32_t LastFamilyTreeSearchId = 0;
    int32_t LastFamilyTreeSearchResult = 0;
    int32_t LastRefreshNamesId = 0;
    int32_t lastPropagateNameChangeId = 0;
    int32_t LastFileCollectIDCount = 0;
    int32_t LastFreeMemoryId = 0;
    int32_t LastUnsetupRefreshCicularId = 0;
    int32_t LastUserTimeZoneIdCount = 0;
    int32_t LastProcessOrdersIdCount = 0;

    // The node's data cluster (`data`); null for a node without one. Classes override cluster().
    virtual std::shared_ptr<datacluster> cluster() const { return nullptr; }
    std::shared_ptr<datacluster> data() const { return cluster(); }

    // ---- The walks --------------------------------------------------------------------------
    // Brings the node's outputs up to date, inputs first; -1 when its output values changed.
    virtual int16_t Refresh(int32_t GraphID, int32_t ChartPageID, int32_t refreshid, int16_t CircularRefreshFlag,
                            const rt::Variant& alias, double FirstDateParam, double LastDateParam);
    // Brings rows startdate..EndDate up to date along the cycle through node sourceuniqueid.
    virtual void RefreshCircular(double& startdate, double EndDate, int32_t sourceuniqueid,
                                 const rt::Variant& alias);
    virtual void OBJ_Unsetup_RefreshCircular(int32_t UnsetupRefreshCicularId);
    // Mode 1: -1 when the node depends on TargetUniqueId; mode 2: -1 when a chart-page cluster
    // is used; mode 3: the identity of the chart page's own instrument. 0: not found.
    virtual int32_t OBJ_FamilyTreeSearch(int32_t SearchMode, int32_t TargetUniqueId, int32_t FamilyTreeSearchId,
                                         const rt::Variant& alias);
    virtual void OBJ_RefreshNames(int32_t refreshnameid);
    virtual void OBJ_PropagateNameChange(const QString& NewName, const QString& oldname, int32_t sourceuniqueid,
                                         int32_t PropagateNameChangeId);
    virtual void OBJ_FileCollect(int32_t LocalFileCollectIDCount);
    // The merged instrument's form: told whether it is another instrument's data.
    virtual void OBJ_FileCollect(int32_t LocalFileCollectIDCount, int16_t OtherInstrumentDataFlag);
    virtual void OBJ_FreeMemory(int16_t fileflag, int16_t RecursiveFlag, int32_t FreeMemoryId);
    virtual int16_t OBJ_TimeZoneChange(double UserTimeZoneDiff, int32_t UserTimeZoneIdCount);
    // Trading strategy: lets go of the references that close its cycle.
    virtual void TerminateCircular();
    // Trading strategy: its alias map (null when it has none).
    virtual std::shared_ptr<ObjAlias> aliasMap() const { return nullptr; }
    // Indicator: cleared on a full indicator copy.
    virtual void setIgnoreSetParamSpace(int16_t /*value*/) {}
    // Prediction: the number of rows its outputs reach past the last input date.
    virtual int32_t RealLookForward() const;
    // Prediction: -1 once its network has been trained, 0 before.
    virtual int16_t NetTrained() const;

    // ---- Saved form (classes with one override both) -----------------------------------
    rt::Variant propertyarray() override;
    void setPropertyarray(const rt::Variant& a) override;
};

namespace ObjectModule {

// How a memo compares a visit's pass id with the remembered one.
enum class MemoRule {
    SameId,     // a repeat when the id equals the remembered one
    NotGreater, // a repeat when the id is not greater than the remembered one
};

// True when the visit repeats one already made in this walk (answer it from memory); otherwise
// records passId before the work starts, so that a visit coming back round a cycle is a repeat.
inline bool RepeatVisit(int32_t& lastId, int32_t passId, MemoRule rule = MemoRule::SameId)
{
    const bool repeat = rule == MemoRule::SameId ? passId == lastId : passId <= lastId;
    if (!repeat)
        lastId = passId;
    return repeat;
}

// A walk with a result: a repeat answers the remembered result; otherwise records the id, runs
// the work and remembers its answer. With resetResult the remembered result is `reset` while
// the work runs (the family-tree search answers 0 to a visit round a cycle).
template <class R, class Work>
R MemoVisit(int32_t& lastId, R& lastResult, int32_t passId, MemoRule rule, Work&& work, bool resetResult = false,
            R reset = R{})
{
    if (RepeatVisit(lastId, passId, rule))
        return lastResult;
    if (resetResult)
        lastResult = reset;
    const R answer = work();
    lastResult = answer;
    return answer;
}

} // namespace ObjectModule

} // namespace corv
