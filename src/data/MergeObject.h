#pragma once
// The merged instrument: one instrument's series merged from its data files, the data source the
// instrument catalogue hands charts.
//
// LEAST FORM: the members and walks the object graph's data-source re-creation relies on, the
// placeholder set-up (SetupNull) and the saved form (class 230, version 1.04). Loading and
// merging the data files come with the merged-instrument subsystem.

#include "core/rt/KeyedList.h"
#include "model/Node.h"
#include "model/datacluster.h"

#include <QString>

#include <memory>
#include <vector>

namespace corv {

class MergeObject : public Node {
public:
    static constexpr int16_t kObjectType = 230;
    static constexpr double kVersion = 1.04;

    MergeObject();

    QString Symbol;
    int16_t Category = 0;
    // One entry per data file.
    std::vector<QString> paths;
    std::vector<QString> filenames;
    std::vector<int16_t> filetypes;
    std::vector<double> frequencies;
    std::vector<int16_t> afterhours;
    // Set on a placeholder that keeps the description of a missing data source.
    bool NullFlag = false;

    std::shared_ptr<datacluster> cluster() const override { return dc_; }

    // Sets up a placeholder: the saved description, one output column per column name (a single
    // "Close" column when there are none), values saved, at the frequency given (daily for 0).
    void SetupNull(const QString& ticker, int16_t cat, const QString& fullname, const rt::KeyedList<QString>& inPaths,
                   const rt::KeyedList<QString>& inNames, const rt::KeyedList<int16_t>& inTypes,
                   const rt::KeyedList<QString>& columnNames, double chartFrequency);

    // ---- Walks -------------------------------------------------------------------------------
    int16_t Refresh(int32_t GraphID, int32_t ChartPageID, int32_t refreshid, int16_t CircularRefreshFlag,
                    const rt::Variant& alias, double FirstDateParam, double LastDateParam) override;
    int32_t OBJ_FamilyTreeSearch(int32_t SearchMode, int32_t TargetUniqueId, int32_t FamilyTreeSearchId,
                                 const rt::Variant& alias) override;
    void OBJ_RefreshNames(int32_t refreshnameid) override;
    void OBJ_PropagateNameChange(const QString& NewName, const QString& oldname, int32_t sourceuniqueid,
                                 int32_t PropagateNameChangeId) override;
    void OBJ_FreeMemory(int16_t fileflag, int16_t RecursiveFlag, int32_t FreeMemoryId) override;
    void OBJ_Unsetup_RefreshCircular(int32_t) override {}
    // Collecting the data sources of other instruments comes with the chart's file collection.
    void OBJ_FileCollect(int32_t, int16_t) override {}

    // ---- Saved form: marker, 230, 1.04, ticker, category, name, n files (directory, file name,
    // file type each), m column names, data-saved flag and, when set, the cluster's saved form.
    rt::Variant propertyarray() override;

private:
    std::shared_ptr<datacluster> dc_;
};

} // namespace corv
