#pragma once
// A reference to one output column of a source node: a data cluster holds one per input.
//
// LEAST FORM: the fields and walk forwarding the data cluster uses; the output-reference module
// proper replaces it.

#include "model/ObjectModule.h"

#include <QString>

#include <memory>

namespace corv {

class Node;
class ColumnObject;
class DateColumnObject;

class OutputObject : public Archivable {
public:
    static constexpr int16_t kObjectType = 160;

    OutputObject() = default;
    ~OutputObject() override;

    QString uniquename;
    std::shared_ptr<Node> Source;
    std::shared_ptr<ColumnObject> col;
    std::shared_ptr<DateColumnObject> IndexCol;
    QString NullColumnName;
    // The reference names its merged-instrument source in general terms.
    bool GeneralNameFlag = false;

    // Connects the reference to a source's output column and raises the source's dependency or
    // graph count.
    void Setup(const std::shared_ptr<Node>& source, const std::shared_ptr<ColumnObject>& column,
               const std::shared_ptr<DateColumnObject>& dates, bool dependencyFlag);

    // The display name of the referenced output: the source's name and the column name, or the
    // column name alone.
    QString name() const;
    // Set when the reference has no column or every row of its column is missing.
    int16_t IsNull() const;

    int16_t Refresh(int32_t GraphID, int32_t ChartPageID, int32_t refreshid, int16_t CircularRefreshFlag,
                    const rt::Variant& alias, double FirstDateParam, double LastDateParam);
    void OBJ_PropagateNameChange(const QString& NewName, const QString& oldname, int32_t sourceuniqueid,
                                 int32_t PropagateNameChangeId);
    int32_t OBJ_FamilyTreeSearch(int32_t SearchMode, int32_t TargetUniqueId, int32_t FamilyTreeSearchId,
                                 const rt::Variant& alias);
    void OBJ_RefreshNames(int32_t refreshnameid);
    void OBJ_FreeMemory(int16_t fileflag, int16_t RecursiveFlag, int32_t FreeMemoryId);
    void OBJ_FileCollect(int32_t LocalFileCollectIDCount);
    void RefreshCircular(double& BeginDate, double EndDate, int32_t sourceuniqueid, const rt::Variant& alias);
    void OBJ_Unsetup_RefreshCircular(int32_t UnsetupRefreshCicularId);

    rt::Variant propertyarray() override;
    void setPropertyarray(const rt::Variant& a) override;

private:
    std::shared_ptr<Node> sourceFor(const rt::Variant& alias) const;

    bool dependencyFlag_ = false;
    int32_t lastRefreshId_ = 0;
    int16_t lastRefreshResult_ = 0;
    int32_t lastCircularRefreshId_ = 0;
    int16_t lastCircularRefreshResult_ = 0;
    int32_t lastRefreshNameId_ = 0;
    int32_t lastFileCollect_ = 0;
};

namespace OutputObjMod {
// Position of the referenced output among its source's outputs at a frequency (0 when the
// source has no cluster or the output is not found).
int16_t GetOutputObjPosition(const OutputObject& ref, double frequency);
} // namespace OutputObjMod

} // namespace corv
