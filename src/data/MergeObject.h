#pragma once
// The merged instrument: one instrument's series merged from its data files, the data source the
// instrument catalogue hands charts.
//
// LEAST FORM: the members and walks the object graph's data-source re-creation relies on, the
// placeholder set-up (SetupNull) and the saved form (class 230, version 1.04). Loading and
// merging the data files come with the merged-instrument subsystem. Kept in the header so that
// the model uses it without linking the data library.

#include "core/helpers/Globals.h"
#include "core/rt/KeyedList.h"
#include "core/rt/VArray.h"
#include "model/ColumnObject.h"
#include "model/Node.h"
#include "model/ObjectModule.h"
#include "model/datacluster.h"

#include <QString>

#include <memory>
#include <vector>

namespace corv {

class MergeObject : public Node {
public:
    static constexpr int16_t kObjectType = 230;
    static constexpr double kVersion = 1.04;

    MergeObject()
    {
        Object_Type = kObjectType;
        dc_ = std::make_shared<datacluster>();
    }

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
                   const rt::KeyedList<QString>& columnNames, double chartFrequency)
    {
        Symbol = ticker;
        Category = cat;
        name = fullname;
        paths.clear();
        filenames.clear();
        filetypes.clear();
        frequencies.clear();
        afterhours.clear();
        const double freq = chartFrequency == 0 ? 6.0 : chartFrequency;
        for (int32_t i = 1; i <= inPaths.count(); ++i) {
            paths.push_back(inPaths.item(i));
            filenames.push_back(i <= inNames.count() ? inNames.item(i) : QString());
            filetypes.push_back(i <= inTypes.count() ? inTypes.item(i) : int16_t(0));
            frequencies.push_back(freq);
            afterhours.push_back(0);
        }
        SaveDataValues = -1;
        dc_ = std::make_shared<datacluster>();
        dc_->Setup(-1, freq, -1);
        dc_->mergeobjectflag = -1;
        if (columnNames.isEmpty()) {
            dc_->AddOutput(QStringLiteral("Close"));
        } else {
            for (const QString& c : columnNames)
                dc_->AddOutput(c);
        }
        NullFlag = true;
    }

    // ---- Walks -------------------------------------------------------------------------------
    int16_t Refresh(int32_t GraphID, int32_t ChartPageID, int32_t refreshid, int16_t CircularRefreshFlag,
                    const rt::Variant& alias, double FirstDateParam, double LastDateParam) override
    {
        int32_t& id = CircularRefreshFlag ? LastCircularRefreshId : LastNormalRefreshId;
        int16_t& result = CircularRefreshFlag ? LastCircularRefreshResult : LastNormalRefreshResult;
        return ObjectModule::MemoVisit<int16_t>(id, result, refreshid, ObjectModule::MemoRule::SameId, [&] {
            return dc_->Refresh(GraphID, ChartPageID, refreshid, 0, CircularRefreshFlag, alias, FirstDateParam,
                                LastDateParam, 0);
        });
    }
    int32_t OBJ_FamilyTreeSearch(int32_t SearchMode, int32_t TargetUniqueId, int32_t FamilyTreeSearchId,
                                 const rt::Variant& alias) override
    {
        if (SearchMode == 1 && uniqueid == TargetUniqueId)
            return -1;
        return dc_->OBJ_FamilyTreeSearch(SearchMode, TargetUniqueId, FamilyTreeSearchId, alias);
    }
    void OBJ_RefreshNames(int32_t refreshnameid) override
    {
        if (!ObjectModule::RepeatVisit(LastRefreshNamesId, refreshnameid))
            dc_->OBJ_RefreshNames(refreshnameid, 0);
    }
    void OBJ_PropagateNameChange(const QString& NewName, const QString& oldname, int32_t sourceuniqueid,
                                 int32_t PropagateNameChangeId) override
    {
        dc_->OBJ_PropagateNameChange(NewName, oldname, sourceuniqueid, PropagateNameChangeId);
    }
    void OBJ_FreeMemory(int16_t fileflag, int16_t RecursiveFlag, int32_t FreeMemoryId) override
    {
        if (Refresh_Count == 0 && SaveDataValues == 0)
            dc_->setNumberRows(0);
        if (RecursiveFlag)
            dc_->OBJ_FreeMemory(fileflag, RecursiveFlag, FreeMemoryId);
    }
    void OBJ_Unsetup_RefreshCircular(int32_t) override {}
    // Collecting the data sources of other instruments comes with the chart's file collection.
    void OBJ_FileCollect(int32_t, int16_t) override {}

    // ---- Saved form: marker, 230, 1.04, ticker, category, name, n files (directory, file name,
    // file type each), m column names, data-saved flag and, when set, the cluster's saved form.
    rt::Variant propertyarray() override
    {
        const int32_t n = int32_t(paths.size());
        const int32_t m = dc_->numberoutputs();
        const bool saved = SaveDataValues != 0;
        rt::VArray a = rt::VArray::propertyArray(7 + 3 * n + 1 + m + 1 + (saved ? 1 : 0));
        a.item(1) = rt::Variant::fromLong(ObjectModule::kMarker);
        a.item(2) = rt::Variant::fromInteger(kObjectType);
        a.item(3) = rt::Variant::fromDouble(kVersion);
        a.item(4) = rt::Variant::fromString(Symbol);
        a.item(5) = rt::Variant::fromInteger(Category);
        a.item(6) = rt::Variant::fromString(name);
        a.item(7) = rt::Variant::fromLong(n);
        int32_t k = 8;
        for (int32_t i = 0; i < n; ++i) {
            a.item(k++) = rt::Variant::fromString(paths[size_t(i)]);
            a.item(k++) = rt::Variant::fromString(filenames[size_t(i)]);
            a.item(k++) = rt::Variant::fromInteger(filetypes[size_t(i)]);
        }
        a.item(k++) = rt::Variant::fromLong(m);
        for (int32_t i = 1; i <= m; ++i)
            a.item(k++) = rt::Variant::fromString(dc_->OutputColumn(rt::Variant::fromLong(i))->name);
        a.item(k++) = rt::Variant::fromBoolean(saved);
        if (saved)
            a.item(k) = dc_->propertyarray();
        return rt::Variant::fromArray(std::move(a));
    }

private:
    std::shared_ptr<datacluster> dc_;
};

} // namespace corv
