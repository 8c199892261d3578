// The two sample indicator libraries as delivered in the program folder: called natively, through
// the user-library bridge of TqrInd32 and through indicator nodes set up over them, against the
// true range worked out by hand.

#include "../indicators/outside/OutsideTestSupport.h"

#include <tqrind32/tqrind32.h>
#include <tqrind32/userlib.h>

#include <dlfcn.h>

#include <cmath>
#include <limits>

namespace corv::test {
namespace {

constexpr float M = kMissingFloat;
const float NaN = std::numeric_limits<float>::quiet_NaN();

// Bars chosen for the cases of the true range: the first bar (no previous close), a gap up, an
// inside bar, a gap down, a missing high, low and close (the close missing for the next bar),
// and a high that is not a number.
const std::vector<float> kHighs{10, 11, 11.5, 9.5, M, 9, 9, 9, 9.25, NaN, 9.5};
const std::vector<float> kLows{8, 9.5, 9, 8.5, 8, 8, M, 8, 8, 8, 8.5};
const std::vector<float> kCloses{9, 10, 10.5, 9, 8.5, 8.5, 8.75, M, 9, 9, 9};
// By hand: row 1 high - previous close (11 - 9), row 2 high - low, row 3 previous close - low
// (10.5 - 8.5), row 5 high - low, row 7 high - low, row 10 high - low; every other row missing.
const std::vector<float> kTrueRange{M, 2, 2.5, 2, M, 1, M, 1, M, M, 1};

std::vector<float> previousCloses()
{
    std::vector<float> pc{M};
    pc.insert(pc.end(), kCloses.begin(), kCloses.end() - 1);
    return pc;
}

void registerColumn(int32_t slot, std::vector<float>& column)
{
    float x = 0;
    float y = 0;
    Set_Parameter_Pointers2(&slot, column.data(), column.data() + column.size() - 1, &x, &y);
}
void registerConstant(int32_t slot, float& value)
{
    float x = 0;
    float y = 0;
    Set_Parameter_Pointers2(&slot, &value, &value, &x, &y);
}

// The library's one exported routine, loaded natively.
template <class F>
F nativeRoutine(const char* path, const char* name)
{
    void* handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    EXPECT_NE(handle, nullptr) << dlerror();
    return handle ? reinterpret_cast<F>(dlsym(handle, name)) : nullptr;
}

QStringList exportedNames(const char* path)
{
    QStringList names;
    if (GetFunctionNames(path) <= 0)
        return names;
    char buffer[256];
    for (int first = 1; GetFunctionName(first, buffer) > 0; first = 0)
        names << QString::fromLatin1(buffer);
    CallDLLFreeHeap();
    return names;
}

TEST(SampleLibraries, EachExportsOneRoutineNamedLikeItself)
{
    EXPECT_EQ(exportedNames(SAMPLEIND1_PATH), QStringList{"Sampleind1"});
    EXPECT_EQ(exportedNames(SAMPLEIND2_PATH), QStringList{"Sampleind2"});
}

TEST(SampleLibraries, ArrayFormThroughTheBridge)
{
    std::vector<float> high = kHighs;
    std::vector<float> low = kLows;
    std::vector<float> close = kCloses;
    float count = float(kCloses.size());
    float output = 0;
    std::vector<float> out(kCloses.size(), -1.0f);
    registerColumn(1, high);
    registerColumn(2, low);
    registerColumn(3, close);
    registerConstant(4, count);
    registerConstant(5, output);
    registerColumn(0, out);
    const int32_t kinds[] = {2, 2, 2, 5, 102};
    const int32_t types[] = {100, 100, 100, 0, 0};
    CallDLLArray(SAMPLEIND2_PATH, "Sampleind2", 5, 5, kinds, 5, types, 0);
    EXPECT_EQ(out, kTrueRange);
}

TEST(SampleLibraries, ValueFormThroughTheBridge)
{
    std::vector<float> high = kHighs;
    std::vector<float> low = kLows;
    std::vector<float> previous = previousCloses();
    std::vector<float> out(kCloses.size(), -1.0f);
    registerColumn(1, high);
    registerColumn(2, low);
    registerColumn(3, previous);
    registerColumn(0, out);
    const int32_t kinds[] = {1, 1, 1};
    const int32_t types[] = {100, 100, 100};
    CallDLLValue(SAMPLEIND1_PATH, "Sampleind1", 1, 3, kinds, 0, types, 0);
    EXPECT_EQ(out, kTrueRange);
}

TEST(SampleLibraries, ArrayFormReadsOnlyTheRowsItNeedsAndWritesNothingWithoutRows)
{
    using ArrayRoutine = int (*)(const double*, const double*, const double*, int, double*);
    const auto routine = nativeRoutine<ArrayRoutine>(SAMPLEIND2_PATH, "Sampleind2");
    ASSERT_NE(routine, nullptr);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The first high and low and the last close are never read.
    const double high[] = {nan, 12, 11};
    const double low[] = {nan, 10, 10.5};
    const double close[] = {11, 11, nan};
    double out[] = {0, 0, 0};
    EXPECT_EQ(routine(high, low, close, 3, out), 0);
    EXPECT_EQ(out[0], 3.4E38);
    EXPECT_EQ(out[1], 2);
    EXPECT_EQ(out[2], 0.5);

    for (int count : {0, -1}) {
        double untouched[] = {7};
        EXPECT_EQ(routine(high, low, close, count, untouched), 0);
        EXPECT_EQ(untouched[0], 7);
    }
    double one[] = {7, 7};
    EXPECT_EQ(routine(high, low, close, 1, one), 0);
    EXPECT_EQ(one[0], 3.4E38);
    EXPECT_EQ(one[1], 7);
}

TEST(SampleLibraries, ValueFormGivesTheMissingValueForAnInputThatIsNotANumber)
{
    using ValueRoutine = double (*)(double, double, double);
    const auto routine = nativeRoutine<ValueRoutine>(SAMPLEIND1_PATH, "Sampleind1");
    ASSERT_NE(routine, nullptr);
    EXPECT_EQ(routine(11, 9, 10), 2);  // inside bar
    EXPECT_EQ(routine(12, 11, 10), 2); // gap up
    EXPECT_EQ(routine(9, 8, 10), 2);   // gap down
    EXPECT_EQ(routine(std::numeric_limits<double>::quiet_NaN(), 8, 10), 3.4E38);
}

class SampleIndicatorTest : public OutsideIndicatorTest {};

TEST_F(SampleIndicatorTest, IndicatorNodesOverEachSampleGiveTheTrueRange)
{
    struct Row {
        const char* name;
        const char* library;
        int16_t code;
        RoutineDescription routine;
        int previousClose; // the input that carries the close: this bar's or the one before
    };
    const Row rows[] = {
        {"array form", SAMPLEIND2_PATH, 10000, sampleind2Routine(), kClose},
        {"value form", SAMPLEIND1_PATH, 10001, sampleind1Routine(), kPrevClose},
    };
    catalogue({10000, 10001});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Delivered beside the program; the node names the file only.
        const QString file = place(QString::fromUtf8(row.library), app);
        auto bars = makeBars(kHighs, kLows, kCloses);
        auto ind = libraryNode(int16_t(row.code - 9999), QFileInfo(file).fileName(), row.routine,
                               {series(bars, kHigh), series(bars, kLow), series(bars, row.previousClose), {}, {}},
                               bars);
        ind->data().ORModeFlag = -1; // the union of the input dates keeps the bars with missing values
        ASSERT_EQ(refresh(*ind, 1), -1);
        EXPECT_EQ(output(*ind), kTrueRange);
        EXPECT_EQ(ind->DLLFileName, file);
        EXPECT_TRUE(prompts().isEmpty()) << prompts().join("\n").toStdString();
    }
}

} // namespace
} // namespace corv::test
