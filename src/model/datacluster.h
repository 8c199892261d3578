#pragma once
// The data cluster: the evaluation container of a node of a chart's node graph.
//
// It keeps the node's inputs (a reference to another node's output column, an input column that
// receives that source's values aligned on the cluster's dates, and a used flag, in three
// parallel keyed collections), its output columns and its date column per bar frequency, its
// alignment mode and date limits, and its links to a chart-page cluster. It refreshes its inputs
// once per pass of the node graph, re-aligns them by date when anything changed, carries the
// window-by-window circular refresh, saves itself into a property array and exports its columns
// as delimited text.
//
// Flags are 16-bit: set = -1, clear = 0. Positions are 1-based. Dates are days since 1899-12-30.

#include "core/rt/KeyedList.h"
#include "core/rt/Variant.h"
#include "model/ObjectModule.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace corv {

class ColumnObject;
class DateColumnObject;
class Node;
class OutputObject;

using ColumnList = rt::KeyedList<std::shared_ptr<ColumnObject>>;

class datacluster : public Archivable, public std::enable_shared_from_this<datacluster> {
public:
    static constexpr int16_t kObjectType = 130;
    static constexpr int16_t kTrue = -1;
    static constexpr double kLastDate = 2958101; // 9999-01-01

    datacluster();
    ~datacluster() override;

    // ---- Fields open to the other classes of the program ----------------------------------
    int16_t ChartPageClusterFlag = 0;
    std::shared_ptr<datacluster> chartpagecluster;
    int16_t CPCluster = 0;
    // Page clusters of a chart-page cluster, in page order (registrations, not owners).
    rt::KeyedList<std::weak_ptr<datacluster>> CPClusters;
    rt::KeyedList<int32_t> CPChartPageUniqueIds;
    int32_t uniqueid = 0;
    int16_t Object_Type = kObjectType;
    ColumnList InputColumnObjs;
    rt::KeyedList<std::shared_ptr<OutputObject>> InputSourceOutObjs;
    rt::KeyedList<int16_t> InputUsedFlag;
    int16_t DateRestrict = 0;
    double frequency = 6.0;
    int16_t mergeobjectflag = 0;
    double OriginalTemplatefrequency = 0;
    int16_t NeedsRefreshing = 0;
    int32_t LastNormalRefreshId = 0;
    int16_t LastNormalRefreshResult = 0;
    int16_t SaveDataValues = 0;

    // ---- Fields of the cluster's own operations (other classes leave them alone) ---------
    rt::KeyedList<std::shared_ptr<DateColumnObject>> IndexColumnObj;
    rt::KeyedList<double> OutputFrequency;
    rt::KeyedList<std::shared_ptr<ColumnList>> OutputColumnObjs;
    rt::KeyedList<std::shared_ptr<rt::Collection>> OutputInput;
    rt::KeyedList<std::shared_ptr<rt::Collection>> OutputFunc;
    rt::KeyedList<int32_t> numrows;
    int16_t firstDateSet = 0;
    int16_t LastDateSet = 0;
    double FirstDate = -1;
    double lastdate = kLastDate;
    int16_t ORModeFlag = 0;
    int32_t LastCircularRefreshId = 0;
    int16_t LastCircularRefreshResult = 0;
    int32_t LastFileCollectIDCount = 0;
    int32_t LastFamilyTreeSearchId = 0;
    int32_t LastFamilyTreeSearchResult = 0;
    // Circular refresh state (entries 1..n stored at index 0..n-1).
    std::vector<int16_t> indivflag;
    std::vector<int32_t> lastcircularinrow;
    int32_t lastcircularoutrow = 0;
    std::vector<std::shared_ptr<DateColumnObject>> circularindatecol;
    std::shared_ptr<DateColumnObject> circularoutdatecol;
    std::vector<std::shared_ptr<ColumnObject>> circularincol;
    std::vector<std::shared_ptr<ColumnObject>> circularoutcol;
    int32_t CircularFirstNumberRows = 0;

    // ---- Structure and look-ups ----------------------------------------------------------
    int16_t NumberInputs() const;
    int16_t numberoutputs();
    int32_t NumberRows();
    void setNumberRows(int32_t n);
    QString InputName(int16_t inputnum) const;
    QString InputUniqueName(int16_t inputnum) const;
    // Selectors: a text is an input column's unique name, anything else a position.
    std::shared_ptr<ColumnObject> InputColumn(const rt::Variant& i) const;
    std::shared_ptr<OutputObject> InputSources(const rt::Variant& index) const;
    std::shared_ptr<OutputObject> InputSource(const rt::Variant& InputColumnIndex) const;
    rt::Variant InputSourceType(const rt::Variant& InputColumnIndex) const;
    int16_t IsInputColumnNull(const rt::Variant& InputColumnIndex) const;
    rt::Variant InputDependencyCount(const rt::Variant& uniquename) const;
    rt::Variant GraphDependencyCount(const rt::Variant& uniquename) const;
    std::shared_ptr<ColumnObject> OutputColumn(const rt::Variant& i);

    // ---- Per-frequency collections -------------------------------------------------------
    void SetupFrequency(double freq);
    // Outputs of the cluster frequency: a new unstored list when there are no output
    // collections at all, null when there is none for this frequency.
    std::shared_ptr<ColumnList> OutputColumns();
    void setOutputColumns(std::shared_ptr<ColumnList> cols);
    std::shared_ptr<DateColumnObject> IndexColumn();
    void setIndexColumn(std::shared_ptr<DateColumnObject> col);
    // Moves the outputs (display names only, no values) and the date column to newfrequency; the
    // old frequency stays set up with an empty output collection.
    void FrequencyChange(double newfrequency);
    // Empties the columns of the nodes that feed the cluster (see the table in its definition).
    void FreeOutputMemory(int16_t GraphDataClusterFlag);
    // The date column and output column i (position or unique name) at freq: the own columns for
    // the tick code 1 or a frequency no coarser than the cluster's, else the columns of the
    // compressed set of freq, which the first request makes; none when either frequency is 0 or
    // there is no such column.
    std::shared_ptr<DateColumnObject> IndexColumnFreq(double freq);
    std::shared_ptr<ColumnObject> OutputColumnFreq(double freq, const rt::Variant& i);

    // ---- Set-up, frequencies, alignment and chart-page clusters -------------------------
    // frequencyGraphIndependentFlag is taken for the callers' sake and has no effect.
    void Setup(int16_t ormode, double freq, int16_t SaveDataValuesFlag, int16_t frequencyGraphIndependentFlag = 0);
    void zzz_AddOutputFreq(double freq, const QString& name);
    int32_t NumberOutputsFreq(double freq);
    int32_t NumberRowsFreq(double freq);
    void setNumberRowsFreq(double freq, int32_t count);
    // Date matching of the inputs: the union of their dates (ORModeFlag set) or their common
    // dates. alias: an ObjAlias or empty; CircularRefreshFlag -1 leaves out the union's margin.
    void zzz_InColumns_DLLOR_Match(const rt::Variant& alias, int16_t CircularRefreshFlag);
    void zzz_InColumns_DLLAND_Match(const rt::Variant& alias);

    // ---- Compression to coarser frequencies ---------------------------------------------
    // Recompresses every coarser set that has columns: always when ForceRefresh is set, else
    // only a set that has no rows yet. Nothing while the cluster has no rows.
    void RefreshCompression(int16_t ForceRefresh);
    // Prepares the empty set of a coarser destfrequency: its date column and, for a data source
    // or a merged instrument, one compressed column per own output column.
    void Make_Column_Compression(double destfrequency);
    // Rebuilds the set of destfrequency from the own columns in one pass.
    void zzz_OutColumns_COMPRESS(double& destfrequency);
    // The period of destfrequency that contains current_date: next_date the date that closes it,
    // compare_date the moment from which rows belong to the next period. Both are left as they
    // are for a destination without a period rule.
    static void zzz_next_compress_date(double destfrequency, double current_date, double& next_date,
                                       double& compare_date);

    // ---- Chart-page clusters (ChartPageCluster.cpp) --------------------------------------
    // A chart-page cluster is shared by the copies of one statistic indicator on all chart
    // pages: member k (item k of CPClusters) has its input at input k and its output at output
    // k, matched on the union of all members' dates. The operations below are called on the
    // page cluster (Setup_ChartPageCluster) or on the chart-page cluster (the others); members
    // are named by the page cluster's uniqueid.
    void Setup_ChartPageCluster(const std::shared_ptr<datacluster>& dc);
    void ChartPageCluster_AddCluster(const std::shared_ptr<datacluster>& page);
    void ChartPageCluster_RemoveCluster(int32_t dcuniqueid);
    void ChartPageCluster_AddInput(int32_t dcuniqueid, const std::shared_ptr<OutputObject>& outobj,
                                   const std::shared_ptr<ColumnObject>& col, int16_t position);
    void ChartPageCluster_AddOutput(const std::shared_ptr<ColumnObject>& col, double freq);
    void ChartPageCluster_ChangeOutput(int32_t dcuniqueid, const std::shared_ptr<ColumnObject>& col);
    void ChartPageCluster_RemoveInput(int32_t coluniqueid, int32_t dcuniqueid);
    void ChartPageCluster_RemoveAllInputs(int32_t dcuniqueid);

    // ---- Unique names and positions ------------------------------------------------------
    void zzzz_AddUniqueInput(const std::shared_ptr<ColumnObject>& col, int16_t index);
    void zzzz_AddUniqueInputSource(const std::shared_ptr<OutputObject>& outobj, int16_t index);
    void zzzz_AddUniqueOutput(const std::shared_ptr<ColumnObject>& col, double freq, int16_t index,
                              bool SkipUniqueNameChange);
    int16_t GetUniqueObjectNumber(int16_t obj, const QString& name) const;
    int16_t GetOutObjPosition(const OutputObject& outobj, double freq);
    int16_t GetInputPosition(const QString& uniquename) const;

    // ---- Refresh and node-protocol walks -------------------------------------------------
    int16_t Refresh(int32_t GraphID, int32_t ChartPageID, int32_t refreshid, int16_t ForceRefresh,
                    int16_t CircularRefreshFlag, const rt::Variant& alias, double FirstDateParam,
                    double LastDateParam, int16_t DateRestrictFlag);
    void OBJ_PropagateNameChange(const QString& NewName, const QString& oldname, int32_t sourceuniqueid,
                                 int32_t PropagateNameChangeId);
    int32_t OBJ_FamilyTreeSearch(int32_t SearchMode, int32_t TargetUniqueId, int32_t FamilyTreeSearchId,
                                 const rt::Variant& alias);
    void OBJ_RefreshNames(int32_t refreshnameid, int16_t UniqueNameFlag);
    void OBJ_FreeMemory(int16_t fileflag, int16_t RecursiveFlag, int32_t FreeMemoryId);
    void FreeInputMemory(int16_t GraphDataClusterFlag);
    void OBJ_FileCollect(int32_t LocalFileCollectIDCount);
    int16_t InputRefreshFlag(const rt::Variant& InputColumnIndex) const;
    void setInputRefreshFlag(const rt::Variant& InputColumnIndex, int16_t vNewValue);
    void SetFirstDate(double val);
    void SetLastDate(double val);
    double compute_inputchecksum(double startdate, double EndDate, int32_t LookForwardAdjust);
    void Clean_OutputColumns();
    void DateLookUp(double& targetdate, int32_t& targetrow);

    // ---- Circular refresh ----------------------------------------------------------------
    void Setup_RefreshCircular(int32_t sourceuniqueid, const rt::Variant& alias);
    void RefreshCircular(double& BeginDate, double EndDate, int32_t sourceuniqueid, const rt::Variant& alias);
    void OBJ_Unsetup_RefreshCircular(int32_t UnsetupRefreshCicularId);

    // ---- Saved form ----------------------------------------------------------------------
    rt::Variant propertyarray() override;
    void setPropertyarray(const rt::Variant& a) override;

    // ---- Export --------------------------------------------------------------------------
    void Export(const QString& FileName, double freq, const QString& delimeter, const rt::Variant& description,
                const QString& tickersymbol, int16_t AppendFlag, int16_t InputsOnly);

    // ---- Editing inputs and outputs ------------------------------------------------------
    QString AddInput(const std::shared_ptr<OutputObject>& outobj, const QString& colname, int16_t UniqueNameFlag,
                     int16_t position);
    void ChangeInput(const std::shared_ptr<OutputObject>& outobj, int16_t num, const QString& colname,
                     int16_t UniqueNameFlag);
    void RemoveInput(const rt::Variant& uniquename);
    void RemoveAllInputs();
    void zzz_RenameInput(int16_t index, const QString& name, int16_t UniqueNameFlag);
    void AddOutput(const QString& colname);
    void InsertOutput(const QString& colname, int16_t num);
    void ChangeOutput(int16_t num, const QString& name);

private:
    // The key text of a frequency, remembered for the last frequency asked (the cluster's own).
    const QString& frequencyKey(double freq) const;
    // The entry of a per-frequency collection under the key, remembering its position so that
    // repeated look-ups compare one key instead of hashing it.
    template <class T>
    T* findByKey(rt::KeyedList<T>& list, const QString& key, int32_t& cachedPos) const
    {
        if (cachedPos >= 1 && cachedPos <= list.count() && list.keyAt(cachedPos) == key)
            return &list.item(cachedPos);
        cachedPos = list.findIndex(key);
        return cachedPos ? &list.item(cachedPos) : nullptr;
    }
    // Whether freq is the cluster frequency or a finer one (remembered for the cluster's own).
    bool ownOrFiner(double freq) const;
    // Whether a request at freq is answered from the own set: the tick code 1, a frequency no
    // coarser than the cluster's, or a legacy code of the cluster's own frequency.
    bool servedByOwnSet(double freq) const;

    mutable double keyFreq_ = -1e308;
    mutable QString keyText_;
    mutable int32_t indexPos_ = 0;
    mutable int32_t outputPos_ = 0;
    mutable double fineFreq_ = -1e308;
    mutable double fineOwn_ = -1e308;
    mutable bool fineAnswer_ = false;

    // Position of the first input column whose unique name matches (0 when none).
    int32_t scanInputs(const QString& name, bool ignoreCase) const;
    // The source node of the first input whose column has that unique name (exact match); null
    // when the selector holds no text or no input matches; an input without a source is error 91.
    const Node* sourceOfNamedInput(const rt::Variant& uniquename) const;
    void removeInputAt(int32_t i);
    // Outputs of a frequency, creating the collections when missing.
    std::shared_ptr<ColumnList> outputsOf(double freq);
    std::shared_ptr<datacluster> pageAt(int32_t k) const;
    int32_t pagePosition(int32_t dcuniqueid) const;
    // Removes member k of a chart-page cluster with its id, and its input and output when the
    // cluster holds one at that position.
    void removeMemberAt(int32_t k);
    // Hands a chart-page cluster the first input and first output of every member that it does
    // not hold yet, each at the member's position (see ChartPageCluster.cpp).
    void registerMemberColumns();
};

} // namespace corv
