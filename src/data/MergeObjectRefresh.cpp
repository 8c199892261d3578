// Merged instrument: refresh (the files merged into the outputs) and the name refresh.

#include "data/MergeObject.h"

#include "core/err/ProcFrame.h"
#include "core/helpers/PriceNames.h"
#include "core/rt/Missing.h"
#include "data/DataFileLinks.h"
#include "model/ColumnObject.h"

#include <tqrind32/tqrind32.h>

#include <cmath>

namespace corv {

namespace {

// The merge tests a value for missing by equality with the stored marker, not by threshold.
constexpr float kM = kMissingFloat;

bool isPriceName(const QString& text)
{
    using namespace QORTEX1;
    return IsClose(text) || IsHigh(text) || IsLow(text) || IsOpen(text) || IsVolume(text);
}

// How an input is laid into its output: which side ran further from the last overlapping row
// (1 the output, 2 the input, 0 no overlap) and the factor the other side is brought by.
struct Adjustment {
    int16_t adjustflag = 0;
    int32_t InputCount = 1;
    float adjustment = 1.0f;
};

// Walks up from the last row, counting the rows where only the input or only the output holds a
// value, to the first row where both hold a non-zero value with unequal counts: the side that
// ran further there stands, and the quotient of the two values at that row is the factor the
// other side is brought by (none within 0.91 to 1.09, nor for volumes less than 100 apart).
Adjustment decide(const float* in, const float* out, int32_t numrows, const QString& text)
{
    Adjustment a;
    if (!isPriceName(text))
        return a;
    a.InputCount = 0;
    int32_t outputcount = 0;
    int32_t r = numrows;
    for (; r >= 1; --r) {
        const float x = in[r - 1];
        const float y = out[r - 1];
        if (x != kM && y != kM && x != 0 && y != 0) {
            if (a.InputCount < outputcount) {
                a.adjustflag = 1;
                break;
            }
            if (outputcount < a.InputCount) {
                a.adjustflag = 2;
                break;
            }
        } else if (x != kM) {
            ++a.InputCount;
        } else if (y != kM) {
            ++outputcount;
        }
    }
    if (a.adjustflag == 0)
        return a;
    const float x = in[r - 1];
    const float y = out[r - 1];
    const float q = a.adjustflag == 1 ? y / x : x / y;
    a.adjustment = (q >= 0.91f && q <= 1.09f) ? 1.0f : q;
    if (QORTEX1::IsVolume(text) && std::fabs(x - y) < 100)
        a.adjustment = 1.0f;
    return a;
}

void layIn(const float* in, float* out, int32_t numrows, const Adjustment& a)
{
    switch (a.adjustflag) {
    case 0:
        if (a.InputCount > 0) {
            for (int32_t r = 0; r < numrows; ++r)
                if (in[r] != kM)
                    out[r] = in[r];
        }
        break;
    case 1:
        if (a.adjustment != 1.0f) {
            for (int32_t r = 0; r < numrows; ++r)
                if (in[r] != kM && out[r] == kM)
                    out[r] = in[r] * a.adjustment;
        } else {
            for (int32_t r = 0; r < numrows; ++r)
                if (in[r] != kM)
                    out[r] = in[r];
        }
        break;
    default:
        if (a.adjustment != 1.0f) {
            for (int32_t r = 0; r < numrows; ++r) {
                if (in[r] != kM)
                    out[r] = in[r];
                else if (out[r] != kM)
                    out[r] = out[r] * a.adjustment;
            }
        } else {
            for (int32_t r = 0; r < numrows; ++r)
                if (in[r] != kM && out[r] == kM)
                    out[r] = in[r];
        }
        break;
    }
}

} // namespace

int16_t MergeObject::Refresh(int32_t GraphID, int32_t ChartPageID, int32_t refreshid, int16_t CircularRefreshFlag,
                             const rt::Variant& alias, double FirstDateParam, double LastDateParam)
{
    CORV_PROC("MergeObject", "Refresh");
    int32_t& memoId = CircularRefreshFlag != 0 ? LastCircularRefreshId : LastNormalRefreshId;
    int16_t& memoResult = CircularRefreshFlag != 0 ? LastCircularRefreshResult : LastNormalRefreshResult;
    // 1. The pass is recorded before any work: a visit within the same pass is answered from memory.
    return ObjectModule::MemoVisit<int16_t>(memoId, memoResult, refreshid, ObjectModule::MemoRule::SameId,
                                            [&]() -> int16_t {
        // 2. A walk over a copied sub-graph leaves a series with rows as it is.
        if (!alias.isEmpty() && dc_->NumberRows() > 0)
            return memoResult;
        // 3. Restored values without files stand.
        if ((NullFileObjectFlag & SaveDataValues) != 0) {
            dc_->RefreshCompression(-1);
            return -1;
        }
        // 4. The files.
        if (dc_->Refresh(GraphID, ChartPageID, refreshid, 0, CircularRefreshFlag, alias, FirstDateParam,
                         LastDateParam, -1) == 0) {
            dc_->RefreshCompression(0);
            return 0;
        }
        // 5. A placeholder has nothing to merge.
        if (NullFileObjectFlag == -1)
            return -1;
        // 6. to 9.
        const int32_t numrows = dc_->NumberRows();
        dc_->setNumberRows(numrows);
        if (filetypes.size() == 1 && isServerFileType(filetypes.front())) {
            copyServerFile(numrows);
        } else {
            mergeInputs(numrows);
            fillGaps(numrows);
        }
        // 10. The matched inputs are let go; the compressed copies follow the new outputs.
        dc_->FreeInputMemory(0);
        dc_->RefreshCompression(-1);
        return -1;
    });
}

void MergeObject::copyServerFile(int32_t numrows)
{
    const int32_t n = std::min<int32_t>(dc_->NumberInputs(), dc_->numberoutputs());
    for (int32_t i = 1; i <= n && numrows > 0; ++i) {
        RowCopy_Single(dc_->InputColumn(rt::Variant::fromLong(i))->RowPointer(0), numrows,
                       dc_->OutputColumn(rt::Variant::fromLong(i))->RowPointer(0));
    }
}

void MergeObject::mergeInputs(int32_t numrows)
{
    const int32_t numoutputs = dc_->numberoutputs();
    for (int32_t j = 1; j <= numoutputs; ++j)
        dc_->OutputColumn(rt::Variant::fromLong(j))->Fill(kM);
    if (numrows < 1)
        return;
    const int32_t numinputs = dc_->NumberInputs();
    for (int32_t i = 1; i <= numinputs; ++i) {
        const auto inCol = dc_->InputColumn(rt::Variant::fromLong(i));
        const int32_t o = i <= int32_t(inputmap.size()) ? inputmap[size_t(i - 1)] : 0;
        if (o < 1 || o > numoutputs)
            continue;
        float* out = dc_->OutputColumn(rt::Variant::fromLong(o))->RowPointer(0);
        const float* in = inCol->RowPointer(0);
        if (!in || !out || inCol->NumberRows() < numrows)
            continue;
        layIn(in, out, numrows, decide(in, out, numrows, inCol->name));
    }
}

// Open, high and low take the close where they are missing or zero, once such a gap is found.
void MergeObject::fillGaps(int32_t numrows)
{
    const int32_t numoutputs = dc_->numberoutputs();
    std::shared_ptr<ColumnObject> close;
    for (int32_t j = 1; j <= numoutputs && !close; ++j) {
        auto c = dc_->OutputColumn(rt::Variant::fromLong(j));
        if (QORTEX1::IsClose(c->name))
            close = c;
    }
    if (!close || numrows < 1)
        return;
    const float* cl = close->RowPointer(0);
    for (int32_t j = 1; j <= numoutputs; ++j) {
        auto c = dc_->OutputColumn(rt::Variant::fromLong(j));
        if (!(QORTEX1::IsOpen(c->name) || QORTEX1::IsHigh(c->name) || QORTEX1::IsLow(c->name)))
            continue;
        const float* v = c->RowPointer(0);
        bool asterixflag = false;
        for (int32_t r = 0; r < numrows && !asterixflag; ++r)
            asterixflag = v[r] != cl[r] && (v[r] == kM || v[r] == 0);
        if (!asterixflag)
            continue;
        for (int32_t r = 1; r <= numrows; ++r) {
            const float x = c->row(r);
            if ((x == kM || x == 0) && cl[r - 1] != kM)
                c->setRow(r, cl[r - 1]);
        }
    }
}

void MergeObject::OBJ_RefreshNames(int32_t refreshnameid)
{
    CORV_PROC("MergeObject", "OBJ_RefreshNames");
    if (LastRefreshNamesId == refreshnameid)
        return;
    LastRefreshNamesId = refreshnameid;
    dc_->OBJ_RefreshNames(refreshnameid, 0);
}

} // namespace corv
