#pragma once
// The output reference: the edge of the node graph. One reference from a consumer (a data
// cluster's input, a chart series, a catalogue entry) to one output column of a source node at
// one bar frequency, with the source's date column at that frequency and the names under which
// the consumer shows the column. No consumer holds a source node directly.
//
// A reference forwards the walks of the node protocol to its source (through an alias map when
// the walk carries one), keeps the source's holder counters in step with its own life, and when
// it ends releases its source: the source's memory, the instrument catalogue's cached node, or
// the cycle of a circular trading strategy.
//
// Flags are 16-bit: true = -1, false = 0.

#include "model/ObjectModule.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace corv {

class Node;
class ColumnObject;
class DateColumnObject;

// The instrument catalogue's side of a reference's end: the catalogue drops its cached
// data-source node. Installed as an AppContext service by the catalogue; without one nothing is
// dropped.
class InstrumentCacheRelease {
public:
    virtual ~InstrumentCacheRelease() = default;
    virtual void InstFileObjRelease(int32_t instarrayindex, double frequency, int32_t uniqueid) = 0;
};

class OutputObject : public Archivable {
public:
    static constexpr int16_t kObjectType = 160;
    static constexpr double kVersion = 1.04;
    // Unique name of every date column a data cluster makes; a reference with it is a date reference.
    static const QString kDateUniqueName;

    OutputObject();
    // A copy would give back counts it never took: copies go through the saved form.
    OutputObject(const OutputObject&) = delete;
    OutputObject& operator=(const OutputObject&) = delete;
    // The end of the reference: gives back its counts and releases a source left without holders.
    ~OutputObject() override;

    // ---- Public fields ----------------------------------------------------------------------
    int16_t Object_Type = kObjectType;
    // -1 counts in the source's Dependency_Count, 0 in its Graph_Count, anything else nowhere.
    int16_t dependency_flag = 0;
    bool SourceFlag = false;
    bool ColFlag = false;
    int32_t uniqueid = 0;
    // The referenced column's unique name as read from a saved form.
    QString uniquename;
    std::shared_ptr<ColumnObject> col;
    std::shared_ptr<DateColumnObject> IndexCol;
    // The column's own name and frequency as last known (kept by a reference without a column).
    QString NullColumnName;
    double NullColumnfrequency = 0;
    std::shared_ptr<Node> Source;
    // Non-zero: data of the chart page's own instrument, shown by the column name alone.
    int16_t GeneralNameFlag = 0;
    // The name the consumer shows; starts as the column's name, may be renamed by the user.
    QString ColumnName;

    // ---- Set-up -----------------------------------------------------------------------------
    void Setup(const std::shared_ptr<Node>& src, const std::shared_ptr<ColumnObject>& c,
               const std::shared_ptr<DateColumnObject>& index, int16_t GenNameFlag, int16_t DepFlag);
    // Shorthand of the set-up used by the data cluster's own code: no general name, dependency
    // flag -1 (dependencyFlag) or 0.
    void Setup(const std::shared_ptr<Node>& src, const std::shared_ptr<ColumnObject>& c,
               const std::shared_ptr<DateColumnObject>& index, bool dependencyFlag)
    {
        Setup(src, c, index, int16_t(0), int16_t(dependencyFlag ? -1 : 0));
    }
    // A date reference: no value column; the date column stands for the column, named after it.
    void SetupDate(const std::shared_ptr<Node>& src, const std::shared_ptr<DateColumnObject>& index,
                   int16_t GenNameFlag, int16_t DepFlag);

    // ---- Names and values -------------------------------------------------------------------
    QString name() const;
    rt::Variant GeneralName() const { return rt::Variant::fromString(ColumnName); }
    // -1 when the reference has no column or source, or every row its source has is missing.
    int16_t IsNull() const;
    // -1 while the reference holds one count in its source's Refresh_Count.
    int16_t RefreshCountFlag() const { return RefreshCountFlag_; }

    // ---- Walks ------------------------------------------------------------------------------
    int16_t Refresh(int32_t GraphID, int32_t ChartPageID, int32_t refreshid, int16_t CircularRefreshFlag,
                    const rt::Variant& alias, double FirstDateParam, double LastDateParam);
    void RefreshCircular(double& startdate, double EndDate, int32_t sourceuniqueid, const rt::Variant& alias);
    void OBJ_Unsetup_RefreshCircular(int32_t UnsetupRefreshCicularId);
    int32_t OBJ_FamilyTreeSearch(int32_t SearchMode, int32_t TargetUniqueId, int32_t FamilyTreeSearchId,
                                 const rt::Variant& alias);
    void OBJ_RefreshNames(int32_t refreshnameid);
    void OBJ_PropagateNameChange(const QString& NewName, const QString& oldname, int32_t sourceuniqueid,
                                 int32_t PropagateNameChangeId);
    void OBJ_FileCollect(int32_t LocalFileCollectIDCount);
    void OBJ_FreeMemory(int16_t fileflag, int16_t RecursiveFlag, int32_t FreeMemoryId);
    int16_t OBJ_TimeZoneChange(double UserTimeZoneDiff, int32_t UserTimeZoneIdCount);

    // ---- Saved form (version 1.04; reads 1 to 1.04) ---------------------------------------
    rt::Variant propertyarray() override;
    void setPropertyarray(const rt::Variant& a) override;

private:
    // The node a walk with this alias goes to: the alias map's substitute when the map replaces
    // the source, else the source.
    std::shared_ptr<Node> target(const rt::Variant& alias, bool& aliased) const;
    void release() noexcept;
    // Takes the holder count that dependency_flag stands for in the source: -1 in its
    // Dependency_Count, 0 in its Graph_Count, anything else none.
    void countOnSource();

    int16_t RefreshCountFlag_ = 0;
    int32_t LastNormalRefreshId = 0;
    int32_t LastCircularRefreshId = 0;
    int16_t LastNormalRefreshResult = 0;
    int16_t LastCircularRefreshResult = 0;
    int32_t LastRefreshNamesId = 0;
    int32_t LastFileCollectIDCount = 0;
};

} // namespace corv
