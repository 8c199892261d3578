// The indicator node's walks of the node protocol.

#include "indicators/IndicatorObject.h"

#include "core/err/ProcFrame.h"
#include "core/helpers/Globals.h"
#include "indicators/SaveObject.h"
#include "model/OutputObject.h"
#include "model/datacluster.h"

#include <array>

namespace corv {

namespace {

// Catalogue categories whose indicators are never evaluated one calendar day at a time.
constexpr std::array<int16_t, 5> kWholeRangeCategories{181, 250, 260, 270, 280};

// The time-of-day comparisons, whose time parameters are fractions of a day.
constexpr int16_t kFirstTimeOfDayCode = 5900;
constexpr int16_t kLastTimeOfDayCode = 5903;

int16_t catalogueEntry(const std::vector<int16_t>& table, int16_t indicator)
{
    return indicator >= 0 && size_t(indicator) < table.size() ? table[size_t(indicator)] : 0;
}

// A time of day shifted by diff days, wrapped into 0 .. 1 (summed in double precision).
float shiftTimeOfDay(float value, double diff)
{
    float t = float(double(value) + diff);
    if (t < 0)
        t += 1;
    if (t >= 1)
        t -= 1;
    return t;
}

} // namespace

int16_t IndicatorObject::catalogueFunctionCode() const
{
    return catalogueEntry(QORTEX1::globals().ind_dll_number, indicator);
}

int16_t IndicatorObject::Refresh(int32_t GraphID, int32_t ChartPageID, int32_t refreshid, int16_t CircularRefreshFlag,
                                 const rt::Variant& alias, double FirstDateParam, double LastDateParam)
{
    CORV_PROC("IndicatorObject", "Refresh");
    int32_t& memoId = CircularRefreshFlag != 0 ? LastCircularRefreshId : LastNormalRefreshId;
    int16_t& memoResult = CircularRefreshFlag != 0 ? LastCircularRefreshResult : LastNormalRefreshResult;
    return ObjectModule::MemoVisit<int16_t>(memoId, memoResult, refreshid, ObjectModule::MemoRule::SameId, [&] {
        return refreshStep(GraphID, ChartPageID, refreshid, CircularRefreshFlag, alias, FirstDateParam, LastDateParam);
    });
}

int16_t IndicatorObject::refreshStep(int32_t GraphID, int32_t ChartPageID, int32_t refreshid,
                                     int16_t CircularRefreshFlag, const rt::Variant& alias, double FirstDateParam,
                                     double LastDateParam)
{
    datacluster& dc = data();
    // A page of a chart-page cluster that has refreshed in this pass takes that cluster's answer
    // (normal refreshes only: a circular pass id comes from another counter).
    if (CircularRefreshFlag == 0 && dc.ChartPageClusterFlag != 0 && dc.chartpagecluster &&
        dc.chartpagecluster->LastNormalRefreshId == refreshid)
        return dc.chartpagecluster->LastNormalRefreshResult;

    const int16_t category = catalogueEntry(QORTEX1::globals().ind_category, indicator);
    for (int16_t c : kWholeRangeCategories)
        if (category == c)
            CalculateBySingleDayFlag = false;

    if (ForceRefresh) {
        dc.Refresh(GraphID, ChartPageID, refreshid, -1, CircularRefreshFlag, alias, FirstDateParam, LastDateParam, 0);
        ForceRefresh = false;
    } else if (dc.Refresh(GraphID, ChartPageID, refreshid, 0, CircularRefreshFlag, alias, FirstDateParam,
                          LastDateParam, 0) == 0) {
        return 0;
    }

    zzz_dll_process(false);
    if (CircularRefreshFlag != 0)
        dc.Setup_RefreshCircular(uniqueid, alias);
    else
        dc.FreeInputMemory(0);
    return -1;
}

void IndicatorObject::RefreshCircular(double& startdate, double EndDate, int32_t sourceuniqueid,
                                      const rt::Variant& alias)
{
    CORV_PROC("IndicatorObject", "RefreshCircular");
    // The walk has come back to the node that started it.
    if (uniqueid == sourceuniqueid)
        return;
    data().RefreshCircular(startdate, EndDate, sourceuniqueid, alias);
    zzz_dll_process(true, alias);
}

void IndicatorObject::OBJ_Unsetup_RefreshCircular(int32_t UnsetupRefreshCicularId)
{
    CORV_PROC("IndicatorObject", "OBJ_Unsetup_RefreshCircular");
    if (ObjectModule::RepeatVisit(LastUnsetupRefreshCicularId, UnsetupRefreshCicularId,
                                  ObjectModule::MemoRule::NotGreater))
        return;
    data().OBJ_Unsetup_RefreshCircular(UnsetupRefreshCicularId);
}

void IndicatorObject::OBJ_FileCollect(int32_t LocalFileCollectIDCount)
{
    CORV_PROC("IndicatorObject", "OBJ_FileCollect");
    if (ObjectModule::RepeatVisit(LastFileCollectIDCount, LocalFileCollectIDCount, ObjectModule::MemoRule::NotGreater))
        return;
    data().OBJ_FileCollect(LocalFileCollectIDCount);
}

int32_t IndicatorObject::OBJ_FamilyTreeSearch(int32_t SearchMode, int32_t TargetUniqueId, int32_t FamilyTreeSearchId,
                                              const rt::Variant& alias)
{
    CORV_PROC("IndicatorObject", "OBJ_FamilyTreeSearch");
    // A visit round a cycle finds the result reset to 0 while the first visit is still asking.
    return ObjectModule::MemoVisit<int32_t>(
        LastFamilyTreeSearchId, LastFamilyTreeSearchResult, FamilyTreeSearchId, ObjectModule::MemoRule::SameId,
        [&]() -> int32_t {
            if (SearchMode == 1 && uniqueid == TargetUniqueId)
                return -1;
            return data().OBJ_FamilyTreeSearch(SearchMode, TargetUniqueId, FamilyTreeSearchId, alias);
        },
        true, 0);
}

void IndicatorObject::OBJ_RefreshNames(int32_t refreshnameid)
{
    CORV_PROC("IndicatorObject", "OBJ_RefreshNames");
    if (ObjectModule::RepeatVisit(LastRefreshNamesId, refreshnameid))
        return;
    datacluster& dc = data();
    dc.OBJ_RefreshNames(refreshnameid, 0);
    // A parameter that takes several columns from one node: every input from that node carries
    // the display name of input 1.
    if (LocalParamCodes.size() > 1 && LocalParamCodes[1] >= 20000 && dc.NumberInputs() > 0) {
        const auto first = dc.InputSource(rt::Variant::fromInteger(1));
        const int32_t sourceId = first && first->Source ? first->Source->uniqueid : 0;
        const QString firstName = first ? first->name() : QString();
        for (int16_t i = 1; i <= dc.NumberInputs(); ++i) {
            const auto in = dc.InputSource(rt::Variant::fromInteger(i));
            if (in && in->Source && in->Source->uniqueid == sourceId)
                in->ColumnName = firstName;
        }
    }
    zzz_setname();
    dc.ChangeOutput(1, name);
}

void IndicatorObject::OBJ_PropagateNameChange(const QString& NewName, const QString& oldname, int32_t sourceuniqueid,
                                              int32_t PropagateNameChangeId)
{
    CORV_PROC("IndicatorObject", "OBJ_PropagateNameChange");
    data().OBJ_PropagateNameChange(NewName, oldname, sourceuniqueid, PropagateNameChangeId);
}

void IndicatorObject::OBJ_FreeMemory(int16_t fileflag, int16_t RecursiveFlag, int32_t FreeMemoryId)
{
    CORV_PROC("IndicatorObject", "OBJ_FreeMemory");
    datacluster& dc = data();
    // Only once no reference holds refreshed values do the output rows go.
    if (Refresh_Count == 0)
        dc.setNumberRows(0);
    if (RecursiveFlag != 0)
        dc.OBJ_FreeMemory(fileflag, RecursiveFlag, FreeMemoryId);
}

int16_t IndicatorObject::OBJ_TimeZoneChange(double UserTimeZoneDiff, int32_t UserTimeZoneIdCount)
{
    CORV_PROC("IndicatorObject", "OBJ_TimeZoneChange");
    if (ObjectModule::RepeatVisit(LastUserTimeZoneIdCount, UserTimeZoneIdCount))
        return 0;
    bool shifted = false;
    const int16_t code = catalogueFunctionCode();
    if (code >= kFirstTimeOfDayCode && code <= kLastTimeOfDayCode) {
        if (params.size() < 3 || (code == kLastTimeOfDayCode && params.size() < 4))
            err::raise(9);
        params[2] = shiftTimeOfDay(params[2], UserTimeZoneDiff);
        if (code == kLastTimeOfDayCode)
            params[3] = shiftTimeOfDay(params[3], UserTimeZoneDiff);
        shifted = true;
        if (SaveObjFlag && SaveObj)
            SaveObj->OBJ_TimeZoneChange(UserTimeZoneDiff, code);
    }
    datacluster& dc = data();
    for (int16_t i = 1; i <= dc.NumberInputs(); ++i) {
        const auto in = dc.InputSource(rt::Variant::fromInteger(i));
        if (in && in->OBJ_TimeZoneChange(UserTimeZoneDiff, UserTimeZoneIdCount) != 0)
            shifted = true;
    }
    return shifted ? -1 : 0;
}

float IndicatorObject::matchParam(int32_t i) const
{
    if (i < 1 || size_t(i) >= params.size())
        err::raise(9);
    return params[size_t(i)];
}

int32_t IndicatorObject::customColNum(int32_t i, int32_t j) const
{
    if (i < 1 || size_t(i) > SaveColNum.size() || j < 1 || size_t(j) > SaveColNum[size_t(i - 1)].size())
        err::raise(9);
    return SaveColNum[size_t(i - 1)][size_t(j - 1)];
}

std::shared_ptr<Node> IndicatorObject::customInnerNode(int32_t i, int32_t j)
{
    return GetSaveIndPtr(int16_t(i), int16_t(j));
}

void IndicatorObject::leaveChartPageCluster()
{
    if (!data_ || data_->ChartPageClusterFlag == 0 || !data_->chartpagecluster)
        return;
    // The page leaves with its input and output, so that its values no longer count.
    data_->chartpagecluster->ChartPageCluster_RemoveCluster(data_->uniqueid);
}

} // namespace corv
