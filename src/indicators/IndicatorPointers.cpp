// The inner pointers of a custom indicator: for every mapped parameter number, the inner
// parameters it controls (indicator, input column, parameter number, depth), found by walking
// the indicator tree in the order of the template's rows.
#include "indicators/IndicatorObject.h"

#include "core/AppContext.h"
#include "core/err/Error.h"
#include "core/err/Guard.h"
#include "core/err/ProcFrame.h"
#include "indicators/SaveObject.h"
#include "indicators/TemplateCollections.h"
#include "model/OutputObject.h"
#include "model/datacluster.h"

namespace corv {

namespace ObjectModule {

TemplateCollections& templates()
{
    return AppContext::current().state<TemplateCollections>();
}

} // namespace ObjectModule

// What one pointer walk fills: the tables of the custom indicator being built and the levels
// list of its template, consumed from the front.
struct CustomPtrWalk {
    std::shared_ptr<SaveObject> LocalSaveObj;
    std::vector<std::vector<std::shared_ptr<IndicatorObject>>>& SIndPtr;
    std::vector<std::vector<int16_t>>& SColNum;
    std::vector<std::vector<int16_t>>& SParamNum;
    std::vector<std::vector<rt::Variant>>& SIndLevel;
    std::deque<int16_t> levels;

    void grow(int16_t SaveNum)
    {
        while (int32_t(SIndPtr.size()) < SaveNum) {
            SIndPtr.emplace_back();
            SColNum.emplace_back();
            SParamNum.emplace_back();
            SIndLevel.emplace_back();
        }
    }
    // One leaf: a cell under SaveNum (none when hidden), one levels entry and one row used.
    void record(const std::shared_ptr<IndicatorObject>& P, int16_t c, int16_t k, int16_t SaveNum, int16_t& offset)
    {
        if (SaveNum < 0)
            err::raise(9, QStringLiteral("A template row has the mapped number %1").arg(SaveNum));
        if (SaveNum != 0) {
            const auto g = size_t(SaveNum - 1);
            SIndPtr[g].push_back(P);
            SColNum[g].push_back(c);
            SParamNum[g].push_back(k);
            if (!levels.empty())
                SIndLevel[g].push_back(rt::Variant::fromInteger(levels.front()));
        }
        if (!levels.empty())
            levels.pop_front();
        offset = int16_t(offset + 1);
    }
};

namespace {

// The indicator that feeds input `position` of X; null when it is none or cannot be found.
std::shared_ptr<IndicatorObject> sourceIndicator(IndicatorObject& X, int32_t position)
{
    std::shared_ptr<IndicatorObject> found;
    err::tryRun([&] {
        const auto r = X.data().InputSource(rt::Variant::fromLong(position));
        if (r && r->SourceFlag && r->Source && r->Source->Object_Type == ObjType::kIndicator)
            found = std::dynamic_pointer_cast<IndicatorObject>(r->Source);
    });
    return found;
}

// The input reference of X at `position`, which must exist.
std::shared_ptr<IndicatorObject> descendable(IndicatorObject& X, int16_t position)
{
    const auto r = X.data().InputSource(rt::Variant::fromInteger(position));
    if (r && r->SourceFlag && r->Source && r->Source->Object_Type == ObjType::kIndicator)
        return std::dynamic_pointer_cast<IndicatorObject>(r->Source);
    return nullptr;
}

int16_t levelOf(const IndicatorObject& N, size_t m, size_t j)
{
    if (!N.SaveObj || m >= N.SaveObj->SaveIndLevel.size() || j >= N.SaveObj->SaveIndLevel[m].size())
        err::raise(9, QStringLiteral("The custom indicator %1 has no level for its parameter %2").arg(N.name).arg(m + 1));
    return N.SaveObj->SaveIndLevel[m][j].toInteger();
}

} // namespace

void IndicatorObject::GetCustomLevels(std::deque<int16_t>& levels, int16_t CurrentLevel)
{
    CORV_PROC("IndicatorObject", "GetCustomLevels");
    const int16_t d = CurrentLevel;
    if (NumberOfParameters <= 0)
        return;
    if (d != 1 && SaveObjFlag) {
        for (size_t m = 0; m < SaveIndPtr.size(); ++m) {
            for (size_t j = 0; j < SaveIndPtr[m].size(); ++j) {
                const int16_t L = levelOf(*this, m, j);
                const int16_t col = SaveColNum[m][j];
                std::shared_ptr<IndicatorObject> source;
                if (col != 0)
                    source = sourceIndicator(*GetSaveIndPtr(int16_t(m + 1), int16_t(j + 1)), col);
                if (source)
                    source->GetCustomLevels(levels, int16_t(L + d));
                else
                    levels.push_back(int16_t(L + d - 1));
            }
        }
        return;
    }
    int16_t numcolumns = 0;
    for (int32_t i = 1; i <= NumberOfParameters; ++i) {
        if (!isSettable(i))
            continue;
        if (params[size_t(i)] != kSeriesMarker) {
            levels.push_back(d);
            continue;
        }
        ++numcolumns;
        if (const auto source = descendable(*this, numcolumns)) {
            source->GetCustomLevels(levels, int16_t(d + 1));
        } else {
            levels.push_back(d);
            numcolumns = int16_t(numcolumns + seriesColumnsOf(LocalParamCodes[size_t(i)]) - 1);
        }
    }
}

void IndicatorObject::SetCustomPtrs3()
{
    CORV_PROC("IndicatorObject", "SetCustomPtrs3");
    if (!SaveObj)
        err::raise(91, QStringLiteral("The custom indicator %1 has no template record").arg(name));
    SaveIndPtr.clear();
    SaveColNum.clear();
    SaveParamNum.clear();
    SaveObj->SaveIndLevel.clear();
    CustomPtrWalk walk{SaveObj, SaveIndPtr, SaveColNum, SaveParamNum, SaveObj->SaveIndLevel, {}};
    const auto* known = ObjectModule::templates().SaveInds.find(SaveObj->name);
    if (known && *known && !(*known)->name.isEmpty())
        (*known)->GetCustomLevels(walk.levels, 1);
    // The custom indicator itself is "Me" in its own tables (also after a failed walk, so that it
    // never holds itself).
    const auto meCells = [this] {
        for (auto& group : SaveIndPtr)
            for (auto& cell : group)
                if (cell && cell->uniqueid == uniqueid)
                    cell = nullptr;
    };
    int16_t offset = 1;
    try {
        SetCustomPtrs4(offset, walk, 1);
    } catch (...) {
        meCells();
        throw;
    }
    meCells();
}

void IndicatorObject::SetCustomPtrs4(int16_t& offset, CustomPtrWalk& walk, int16_t CurrentLevel)
{
    CORV_PROC("IndicatorObject", "SetCustomPtrs4");
    const int16_t d = CurrentLevel;
    int16_t numcolumns = 0;
    for (int32_t i = 1; i <= NumberOfParameters; ++i) {
        if (!isSettable(i))
            continue;
        const int16_t SaveNum = walk.LocalSaveObj->GetMapNum(offset);
        walk.grow(SaveNum);
        if (params[size_t(i)] != kSeriesMarker) {
            walk.record(shared_from_this(), 0, int16_t(i), SaveNum, offset);
            continue;
        }
        ++numcolumns;
        auto source = descendable(*this, numcolumns);
        // A leaf of the template here: the input was fed from outside the template.
        if (source && !walk.levels.empty() && walk.levels.front() == d)
            source = nullptr;
        if (source) {
            if (source->SaveObjFlag)
                source->SetCustomPtrs5(offset, walk, int16_t(d + 1));
            else
                source->SetCustomPtrs4(offset, walk, int16_t(d + 1));
        } else {
            walk.record(shared_from_this(), numcolumns, int16_t(i), SaveNum, offset);
            numcolumns = int16_t(numcolumns + seriesColumnsOf(LocalParamCodes[size_t(i)]) - 1);
        }
    }
}

void IndicatorObject::SetCustomPtrs5(int16_t& offset, CustomPtrWalk& walk, int16_t CurrentLevel)
{
    CORV_PROC("IndicatorObject", "SetCustomPtrs5");
    const int16_t d = CurrentLevel;
    for (size_t m = 0; m < SaveIndPtr.size(); ++m) {
        const int16_t SaveNum = walk.LocalSaveObj->GetMapNum(offset);
        walk.grow(SaveNum);
        int16_t customoffset = offset;
        for (size_t j = 0; j < SaveIndPtr[m].size(); ++j) {
            customoffset = offset;
            const int16_t L = levelOf(*this, m, j);
            const auto holder = GetSaveIndPtr(int16_t(m + 1), int16_t(j + 1));
            const int16_t col = SaveColNum[m][j];
            std::shared_ptr<IndicatorObject> source;
            if (col != 0)
                source = sourceIndicator(*holder, col);
            if (source && !walk.levels.empty() && walk.levels.front() == L + d - 1)
                source = nullptr;
            if (source) {
                if (source->SaveObjFlag)
                    source->SetCustomPtrs5(customoffset, walk, int16_t(L + d));
                else
                    source->SetCustomPtrs4(customoffset, walk, int16_t(L + d));
            } else {
                walk.record(holder, col, SaveParamNum[m][j], SaveNum, customoffset);
            }
        }
        if (!SaveIndPtr[m].empty())
            offset = customoffset;
    }
}

} // namespace corv
