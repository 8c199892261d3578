// Data cluster: the circular refresh. A trading strategy whose inputs depend on its own outputs
// is back-tested window by window of bars; each cluster on the loop copies only the rows of the
// window from the inputs it recorded at set-up.

#include "model/datacluster.h"

#include "core/err/ProcFrame.h"
#include "model/ColumnObject.h"
#include "model/DateColumnObject.h"
#include "model/Node.h"
#include "model/ObjAlias.h"
#include "model/OutputObject.h"
#include "model/OutputObjectUtils.h"

#include <tqrind32/tqrind32.h>

#include <algorithm>

namespace corv {

namespace {
constexpr int16_t kTradingStrategy = 180;
}

void datacluster::Setup_RefreshCircular(int32_t sourceuniqueid, const rt::Variant& alias)
{
    CORV_PROC("DataCluster", "Setup_RefreshCircular");
    const size_t n = size_t(InputSourceOutObjs.count());
    indivflag.assign(n, 0);
    lastcircularinrow.assign(n, 0);
    circularindatecol.assign(n, nullptr);
    circularincol.assign(n, nullptr);
    circularoutcol.assign(n, nullptr);
    CircularFirstNumberRows = NumberRows();
    const auto map = ObjAlias::of(alias);

    for (size_t k = 0; k < n; ++k) {
        const int32_t i = int32_t(k + 1);
        const auto& ref = InputSourceOutObjs.item(i);
        const int32_t passId = ObjectModule::NewFamilyTreeSearchId();
        if (InputUsedFlag.item(i) != 0) {
            // Only whether the answer is nonzero counts; an answer beyond 16 bits stays nonzero.
            const int32_t answer = ref->OBJ_FamilyTreeSearch(1, sourceuniqueid, passId, alias);
            indivflag[k] = answer >= INT16_MIN && answer <= INT16_MAX ? int16_t(answer) : kTrue;
        } else {
            indivflag[k] = 0;
        }
        if (indivflag[k] == 0)
            continue;
        lastcircularinrow[k] = 1;
        lastcircularoutrow = 1;
        if (map && ref->Source && ref->Source->uniqueid == map->OldObjUniqueId) {
            circularindatecol[k] = map->GetColumnAlias(ref->IndexCol);
            circularincol[k] = map->GetColumnAlias(ref->col);
        } else {
            circularindatecol[k] = ref->IndexCol;
            circularincol[k] = ref->col;
        }
        circularoutdatecol = IndexColumn();
        circularoutcol[k] = InputColumnObjs.item(i);
        if (ref->Source && ref->Source->Object_Type == kTradingStrategy) {
            const int16_t pos = OutputObjMod::GetOutputObjPosition(*ref, frequency);
            if (pos == 1 || pos == 2 || pos == 3 || pos == 4 || pos == 7 || pos == 12)
                indivflag[k] = 0;
        }
    }
}

void datacluster::RefreshCircular(double& BeginDate, double EndDate, int32_t sourceuniqueid, const rt::Variant& alias)
{
    CORV_PROC("DataCluster", "RefreshCircular");
    indivflag.resize(size_t(InputSourceOutObjs.count()), 0);
    lastcircularinrow.resize(indivflag.size(), 0);
    circularindatecol.resize(indivflag.size());
    circularincol.resize(indivflag.size());
    circularoutcol.resize(indivflag.size());

    if (CircularFirstNumberRows == 0) {
        for (size_t k = 0; k < indivflag.size(); ++k) {
            if (indivflag[k] != 0)
                InputSourceOutObjs.item(int32_t(k + 1))->RefreshCircular(BeginDate, EndDate, sourceuniqueid, alias);
        }
        if (ORModeFlag != 0)
            zzz_InColumns_DLLOR_Match(alias, 1);
        else
            zzz_InColumns_DLLAND_Match(alias);
        return;
    }

    if (!circularoutdatecol)
        return;
    for (size_t k = 0; k < indivflag.size(); ++k) {
        if (indivflag[k] == 0)
            continue;
        InputSourceOutObjs.item(int32_t(k + 1))->RefreshCircular(BeginDate, EndDate, sourceuniqueid, alias);
        const auto& inDates = circularindatecol[k];
        const auto& inValues = circularincol[k];
        const auto& outValues = circularoutcol[k];
        if (!inDates || !inValues || !outValues)
            continue;
        const int32_t m = inDates->NumberRows();
        int32_t inrow = lastcircularinrow[k];
        int32_t outrow = lastcircularoutrow;
        if (m < inrow && m > 0) {
            inrow = m;
            outrow = 1;
            BeginDate = inDates->row(m);
        }
        // Neither column is read or written beyond its own rows.
        const int32_t srcRows = std::min<int32_t>(m, int32_t(inValues->values().size()));
        const int32_t dstRows =
            std::min<int32_t>(circularoutdatecol->NumberRows(), int32_t(outValues->values().size()));
        if (srcRows <= 0 || dstRows <= 0)
            continue;
        const double lo = BeginDate - 1E-15;
        const double hi = EndDate + 1E-15;
        refresh_circular_loop(inrow, outrow, inDates->values().data(), circularoutdatecol->values().data(),
                              outValues->values().data(), inValues->values().data(), srcRows, dstRows, lo, hi,
                              &lastcircularinrow[k], &lastcircularoutrow);
    }
}

void datacluster::OBJ_Unsetup_RefreshCircular(int32_t UnsetupRefreshCicularId)
{
    CORV_PROC("DataCluster", "OBJ_Unsetup_RefreshCircular");
    indivflag.clear();
    lastcircularinrow.clear();
    circularindatecol.clear();
    circularincol.clear();
    circularoutcol.clear();
    for (int32_t i = 1; i <= InputSourceOutObjs.count(); ++i)
        InputSourceOutObjs.item(i)->OBJ_Unsetup_RefreshCircular(UnsetupRefreshCicularId);
}

} // namespace corv
