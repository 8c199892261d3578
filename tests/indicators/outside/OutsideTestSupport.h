#pragma once
// Indicator nodes computed by user libraries, networks and models, in a program whose program,
// Windows and system folders are fresh temporary folders, with a scripted message box.

#include "../IndicatorNodeTestSupport.h"

#include "core/platform/Folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <initializer_list>
#include <vector>

namespace corv::test {

// Bars of one instrument: High, Low, Close and the close of the bar before (PrevClose, missing
// on the first bar), one calendar day each from 2009-07-06 on.
inline std::shared_ptr<SourceNode> makeBars(const std::vector<float>& high, const std::vector<float>& low,
                                            const std::vector<float>& close)
{
    std::vector<double> dates;
    std::vector<float> previous;
    for (size_t k = 0; k < close.size(); ++k) {
        dates.push_back(40000.0 + double(k));
        previous.push_back(k == 0 ? kMissingFloat : close[k - 1]);
    }
    return std::make_shared<SourceNode>("Bars", dates, std::vector<std::vector<float>>{high, low, close, previous},
                                        QStringList{"High", "Low", "Close", "PrevClose"});
}

// Output numbers of makeBars.
inline constexpr int kHigh = 1;
inline constexpr int kLow = 2;
inline constexpr int kClose = 3;
inline constexpr int kPrevClose = 4;

// A library routine's description, 1-based like the node's arrays (element 0 unused).
struct RoutineDescription {
    QString routine;
    int16_t returnKind = 0;
    int16_t outputParameter = 0;
    std::vector<int16_t> kinds{0};
    std::vector<int16_t> uses{0};
    std::vector<int32_t> valueTypes{0};
};

// The array-form sample: high, low, close as double arrays, the number of bars, the output.
inline RoutineDescription sampleind2Routine()
{
    return {"Sampleind2", 5, 5, {0, 2, 2, 2, 5, 2}, {0, 0, 0, 0, 2, 1}, {0, 100, 100, 100, 0, 0}};
}
// The value-form sample: high, low and the previous close as doubles, the result as output.
inline RoutineDescription sampleind1Routine()
{
    return {"Sampleind1", 1, 0, {0, 1, 1, 1}, {0, 0, 0, 0}, {0, 100, 100, 100}};
}

class OutsideIndicatorTest : public ::testing::Test {
protected:
    ScopedAppContext ctx{ScopedAppContext::WithTempFolders};
    std::shared_ptr<ui::ScriptedMessageBox> boxes = ui::ScriptedMessageBox::install();
    const QString app = platform::Folders::AppPath();

    QStringList prompts() const { return boxes->prompts(); }

    static void catalogue(std::vector<int16_t> codes) { catalogueEntries(std::move(codes)); }

    // Copies a file into a folder (created when missing) under its own or another name.
    static QString place(const QString& file, const QString& folder, const QString& name = {})
    {
        QDir().mkpath(folder);
        const QString target = folder + "/" + (name.isEmpty() ? QFileInfo(file).fileName() : name);
        QFile::remove(target);
        EXPECT_TRUE(QFile::copy(file, target)) << target.toStdString();
        return target;
    }

    // A node of catalogue entry `entry` over the routine of `file`; `inputs` holds one item per
    // parameter (a reference for a series, a number for a constant, empty for the rest).
    std::shared_ptr<IndicatorObject> libraryNode(int16_t entry, const QString& file, const RoutineDescription& r,
                                                 std::initializer_list<rt::Variant> inputs,
                                                 const std::shared_ptr<SourceNode>& bars)
    {
        const auto n = int16_t(r.kinds.size() - 1);
        std::vector<QString> names(size_t(n) + 1);
        for (int16_t i = 1; i <= n; ++i)
            names[size_t(i)] = QStringLiteral("p%1").arg(i);
        auto ind = std::make_shared<IndicatorObject>();
        ind->SetupDLL(file, r.routine, r.returnKind, r.outputParameter, n, r.kinds, r.uses, names, r.valueTypes);
        rt::Collection values;
        for (const rt::Variant& v : inputs)
            values.add(v);
        ind->Setup(entry, values, names, 6.0, 0, bars->ref(kClose, bars), nullptr);
        return ind;
    }
    static rt::Variant series(const std::shared_ptr<SourceNode>& bars, int out)
    {
        return rt::Variant::fromObject(bars->ref(out, bars));
    }

    static int16_t refresh(IndicatorObject& ind, int32_t id)
    {
        return ind.Refresh(0, 0, id, 0, rt::Variant(), -1, -1);
    }
    static std::vector<float> output(IndicatorObject& ind)
    {
        return valuesOf(*ind.data().OutputColumn(rt::Variant::fromLong(1)));
    }
};

} // namespace corv::test
