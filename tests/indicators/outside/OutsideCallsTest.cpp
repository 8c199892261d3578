// User-library and network indicators: the search for their file, the question before a library
// from elsewhere loads, the messages for missing files and failed calls, the parameter seen and
// the unload setting.

#include "OutsideTestSupport.h"

#include "core/helpers/OutsideCall.h"
#include "core/program/CrashGuard.h"
#include "indicators/OutsideCalls.h"
#include "indicators/UserLibraryTrust.h"

#include <QObject>

#include <dlfcn.h>

namespace corv::test {
namespace {

constexpr float M = kMissingFloat;
// The true range of the bars below; the first bar has no previous close, so the date matching of
// the node's inputs leaves it out.
const std::vector<float> kTrueRange{2, 2.5};

class OutsideCallsTest : public OutsideIndicatorTest {
protected:
    OutsideCallsTest() { catalogue({10001, 10000, 10002, 10003}); }

    // A value-form node over the true-range routine of the library `stored` names.
    std::shared_ptr<IndicatorObject> valueNode(const QString& stored, const QString& routine = "Sampleind1")
    {
        RoutineDescription r = sampleind1Routine();
        r.routine = routine;
        return libraryNode(1, stored, r, {series(bars, kHigh), series(bars, kLow), series(bars, kPrevClose)}, bars);
    }
    QString notFoundText(const QString& name, const QString& storedFolder) const
    {
        return "Corvane Trader was unable to find " + name +
               ".  Please contact the solution provider of this Custom Indicator for help.\r\r"
               "Corvane Trader searched:\r\t" + storedFolder + "\r\t" + platform::Folders::winsys() + "/\r\t" +
               app + "/\r\t" + app + "/Template/";
    }
    static void chartOpenedAnew() { QORTEX1::globals().GlobalDLLCantLoadList = std::make_shared<rt::Collection>(); }

    const QString root = QFileInfo(ctx.root()).canonicalFilePath();
    std::shared_ptr<SourceNode> bars = makeBars({10, 11, 11.5}, {8, 9.5, 9}, {9, 10, 10.5});
};

TEST_F(OutsideCallsTest, TheSearchFindsTheFileInTheProgramsFoldersAndKeepsThePath)
{
    struct Row {
        const char* name;
        QStringList placed; // {app}, {sys} and {root} stand for the folders
        QString confirmed;
        QString stored;
        QString found;
    };
    const Row rows[] = {
        {"template folder for a path of another computer", {"{app}/Template/T1.so"}, {}, "{root}/gone/T1.so",
         "{app}/Template/T1.so"},
        {"template folder before the program folder", {"{app}/T2.so", "{app}/Template/T2.so"}, {}, "T2.so",
         "{app}/Template/T2.so"},
        {"drive-letter path, file in the program folder", {"{app}/T3.so"}, {}, "C:\\Indicators\\T3.so", "{app}/T3.so"},
        {"system folder", {"{sys}/T4.so"}, {}, "D:\\x\\T4.so", "{sys}/T4.so"},
        {"stored path in a confirmed folder", {"{root}/mine/T5.so"}, "{root}/mine", "{root}/mine/T5.so",
         "{root}/mine/T5.so"},
        {"confirmed folder for a drive-letter path", {"{root}/mine/T6.so"}, "{root}/mine", "E:\\old\\T6.so",
         "{root}/mine/T6.so"},
        {"letter case of the name", {"{app}/Template/t7.so"}, {}, "C:\\X\\T7.SO", "{app}/Template/t7.so"},
    };
    const auto expand = [&](QString s) {
        return s.replace("{app}", app).replace("{sys}", platform::Folders::winsys()).replace("{root}", root);
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (const QString& p : row.placed)
            place(SAMPLEIND1_PATH, QFileInfo(expand(p)).path(), QFileInfo(p).fileName());
        if (!row.confirmed.isEmpty())
            userlibtrust::confirmFolder(expand(row.confirmed));
        auto ind = valueNode(expand(row.stored));
        refresh(*ind, 1);
        EXPECT_EQ(ind->DLLFileName, expand(row.found));
        EXPECT_EQ(output(*ind), kTrueRange);
    }
    EXPECT_TRUE(prompts().isEmpty()) << prompts().join("\n").toStdString();
}

TEST_F(OutsideCallsTest, AMissingLibraryIsReportedOncePerChartOpening)
{
    std::vector<std::shared_ptr<IndicatorObject>> nodes;
    for (int k = 0; k < 3; ++k)
        nodes.push_back(valueNode("/gone/away/Missing.so"));
    for (int32_t id = 1; id <= 2; ++id)
        for (auto& ind : nodes)
            refresh(*ind, id);
    ASSERT_EQ(boxes->calls.size(), 1u);
    EXPECT_EQ(boxes->calls[0].prompt, notFoundText("Missing.so", "/gone/away/"));
    EXPECT_EQ(boxes->calls[0].title, "Corvane Trader - " + nodes[0]->name);
    EXPECT_EQ(boxes->calls[0].buttons, ui::vbOKOnly);

    chartOpenedAnew();
    for (auto& ind : nodes)
        refresh(*ind, 3);
    EXPECT_EQ(boxes->calls.size(), 2u);
    EXPECT_EQ(nodes[2]->DLLFileName, "/gone/away/Missing.so");
}

TEST_F(OutsideCallsTest, ALibraryThatDisappearsLeavesTheOutputAsItWas)
{
    const QString file = place(SAMPLEIND1_PATH, app, "Gone.so");
    auto ind = valueNode("Gone.so");
    refresh(*ind, 1);
    ASSERT_EQ(output(*ind), kTrueRange);
    QFile::remove(file);
    refresh(*ind, 2);
    EXPECT_EQ(output(*ind), kTrueRange);
    EXPECT_EQ(prompts(), QStringList{notFoundText("Gone.so", app + "/")});
}

TEST_F(OutsideCallsTest, ALibraryFromElsewhereAsksOnceAndTheConfirmedFolderIsKept)
{
    const QString file = place(SAMPLEIND1_PATH, root + "/mine", "Foreign.so");
    place(SAMPLEIND1_PATH, root + "/mine", "Other.so");
    QObject chart;
    chart.setProperty("windowTitle", "Chart 1");
    QORTEX1::globals().CurrentChart = &chart;
    boxes->answers = {ui::vbYes};

    auto ind = valueNode(file);
    refresh(*ind, 1);
    ASSERT_EQ(boxes->calls.size(), 1u);
    EXPECT_EQ(boxes->calls[0].prompt, userlibtrust::questionText(file, ind->name, "Chart 1"));
    EXPECT_EQ(boxes->calls[0].buttons, ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton2);
    EXPECT_EQ(boxes->calls[0].title, "Corvane Trader - " + ind->name);
    EXPECT_EQ(output(*ind), kTrueRange);
    EXPECT_EQ(readAll(app + "/kvxparam.ini"), ("[Custom Indicator Folders]\r\nFolder1=" + root + "/mine\r\n").toUtf8());

    // The folder is trusted now: other libraries of it, and later evaluations, load at once.
    auto other = valueNode(root + "/mine/Other.so");
    refresh(*other, 1);
    refresh(*ind, 2);
    EXPECT_EQ(output(*other), kTrueRange);
    EXPECT_EQ(boxes->calls.size(), 1u);
}

TEST_F(OutsideCallsTest, ARefusedLibraryLeavesItsOutputMissingAndTheRestOfTheChart)
{
    const QString foreign = place(SAMPLEIND1_PATH, root + "/mine", "Foreign.so");
    place(SAMPLEIND1_PATH, app);
    boxes->answers = {ui::vbNo};
    auto refused = valueNode(foreign);
    auto trusted = valueNode("Sampleind1.so");
    refresh(*refused, 1);
    refresh(*trusted, 1);
    EXPECT_EQ(output(*refused), std::vector<float>(2, M));
    EXPECT_EQ(output(*trusted), kTrueRange);
    const QStringList expected{userlibtrust::questionText(foreign, refused->name, ""),
                               notFoundText("Foreign.so", root + "/mine/")};
    EXPECT_EQ(prompts(), expected);
    EXPECT_FALSE(QFile::exists(app + "/kvxparam.ini"));

    refresh(*refused, 2);
    EXPECT_EQ(prompts().size(), 2);
    EXPECT_EQ(output(*refused), std::vector<float>(2, M));

    chartOpenedAnew(); // asked again, and refused again by the default button
    refresh(*refused, 3);
    EXPECT_EQ(prompts().mid(2), expected);
}

TEST_F(OutsideCallsTest, ParametersTakeTheirSlotsByUseAndOutputsBecomeOutputKinds)
{
    IndicatorObject ind;
    ind.SetupDLL("lib.so", "f", 0, 4, 7, {0, 2, 5, 5, 2, 105, 2, 1}, {0, 0, 0, 2, 1, 4, 3, 5},
                 {"", "a", "b", "c", "d", "e", "f", "g"}, {0, 100, 0, 0, 0, 0, 9500, 0});
    ind.params = {0, kSeriesMarker, 14, 0, 0, 0, kSeriesMarker, 3};
    ind.paramcols = {0, 1, 0, 0, 0, 0, 1, 0};
    std::vector<float> z(8, -1.0f);
    QStringList seen;
    outsidecalls::SlotSink sink{[&](int32_t code) {
                                    seen << QString("column %1").arg(code);
                                    return true;
                                },
                                [&](float& v) { seen << QString("constant %1").arg(v); }};
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        seen.clear();
        ASSERT_TRUE(outsidecalls::registerParameters(ind, 20, z, sink));
        EXPECT_EQ(seen, (QStringList{"column 100", "constant 14", "constant 20", "constant 0", "constant 0",
                                      "column 9500"}));
        EXPECT_EQ(ind.DLLParameterTypes, (std::vector<int32_t>{0, 2, 5, 5, 102, 105, 2, 1}));
    }

    // A column without rows ends the registration there.
    seen.clear();
    sink.column = [&](int32_t) { return false; };
    EXPECT_FALSE(outsidecalls::registerParameters(ind, 20, z, sink));
    EXPECT_TRUE(seen.isEmpty());
}

TEST_F(OutsideCallsTest, TheArrayFormRaisesItsOutputParameterOnce)
{
    place(SAMPLEIND2_PATH, app);
    auto ind = libraryNode(2, "Sampleind2.so", sampleind2Routine(),
                           {series(bars, kHigh), series(bars, kLow), series(bars, kClose), {}, {}}, bars);
    refresh(*ind, 1);
    refresh(*ind, 2);
    EXPECT_EQ(ind->DLLParameterTypes, (std::vector<int32_t>{0, 2, 2, 2, 5, 102}));
    EXPECT_EQ(output(*ind), (std::vector<float>{M, 2, 2.5}));
}

TEST_F(OutsideCallsTest, AFaultInTheRoutineIsReportedForEveryEvaluationAndTheEvaluationGoesOn)
{
    const QString file = place(FAULTING_LIBRARY_PATH, app, "Faulting.so");
    RoutineDescription crash{"Crash", 1, 0, {0, 1}, {0, 0}, {0, 100}};
    auto ind = libraryNode(1, "Faulting.so", crash, {series(bars, kHigh)}, bars);
    refresh(*ind, 1);
    refresh(*ind, 2);
    const QString message = "An unexpected error has occured while trying to make a call to " + file + "(Crash).";
    EXPECT_EQ(prompts(), (QStringList{message, message}));
    EXPECT_EQ(boxes->calls[0].title, "");
    EXPECT_EQ(boxes->calls[0].buttons, ui::vbOKOnly);
    EXPECT_FALSE(RealTime::RTDLLCall());
    EXPECT_EQ(ExceptionMod::globals().ExceptionText,
              "An exception error occurred when calculating the " + ind->name +
                  " indicator.  This error occurred calling Crash located in " + file +
                  ".   Contact the provider of this Indicator for help with this exception error.");
}

TEST_F(OutsideCallsTest, TheUnloadSettingFreesTheLibraryAfterEachCall)
{
    struct Row {
        const char* name;
        int32_t unload;
        bool staysLoaded;
    };
    const Row rows[] = {{"kept loaded", 0, true}, {"freed after the call", -1, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QORTEX1::globals().GlobalUnloadCustomDLLs = row.unload;
        const QString file = place(SAMPLEIND1_PATH, app, QString("Unload%1.so").arg(row.unload));
        auto ind = valueNode(file);
        refresh(*ind, 1);
        EXPECT_EQ(output(*ind), kTrueRange);
        void* handle = dlopen(QFile::encodeName(file).constData(), RTLD_NOW | RTLD_NOLOAD);
        EXPECT_EQ(handle != nullptr, row.staysLoaded);
        if (handle)
            dlclose(handle);
    }
}

TEST_F(OutsideCallsTest, ANetworkWithoutItsRunTimeLeavesTheOutputAsItWas)
{
    place(SAMPLEIND1_PATH, app + "/Template", "trend.net");
    for (int16_t entry : {3, 4}) {
        SCOPED_TRACE(entry);
        RoutineDescription net{"", 0, 1, {0, 0}, {0, 0}, {0, 100}};
        auto ind = libraryNode(entry, "C:\\Nets\\trend.net", net, {series(bars, kClose)}, bars);
        refresh(*ind, 1);
        auto out = ind->data().OutputColumn(V(1))->values();
        std::fill(out.begin(), out.end(), 42.0f);
        refresh(*ind, 2);
        EXPECT_EQ(output(*ind), std::vector<float>(3, 42.0f));
        EXPECT_EQ(ind->DLLFileName, app + "/Template/trend.net");
        EXPECT_FALSE(RealTime::RTDLLCall());
    }
    EXPECT_TRUE(prompts().isEmpty());
}

} // namespace
} // namespace corv::test
