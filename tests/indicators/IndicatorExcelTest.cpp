// Worksheet indicators: column letters, the cell layout, and the evaluation against a scripted
// spreadsheet program (the calls in order, the cells written and read, the page sheet, the
// workbook search and the two messages).

#include "IndicatorNodeTestSupport.h"

#include "core/helpers/OutsideCall.h"
#include "core/platform/Folders.h"
#include "core/rt/Missing.h"
#include "indicators/FunctionCodes.h"
#include "indicators/IndicatorExcelWorkbook.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <map>
#include <set>

namespace corv::test {
namespace {

using Cells = std::map<std::pair<int32_t, int32_t>, rt::Variant>;

// A spreadsheet program with one workbook. Every call is logged (cell values are kept in the
// sheets instead); a call whose log text is in `failing` raises error 1004.
class ScriptedSpreadsheet : public excel::Spreadsheet,
                            public excel::Application,
                            public std::enable_shared_from_this<ScriptedSpreadsheet> {
public:
    struct Sheet;
    struct Book;

    std::set<QString> registered{"Excel.Application.9", "Excel.Application.8", "Excel.Application.5"};
    long createError = excel::kCannotCreateObject; // raised for a name that is not registered
    std::set<QString> failing;
    QStringList log;
    std::shared_ptr<Book> book;
    bool flagDuringCalls = false;

    void step(const QString& text)
    {
        log << text;
        if (failing.count(text))
            err::raise(1004, QStringLiteral("Application-defined or object-defined error"));
    }
    void cellStep(const QString& text)
    {
        if (failing.count(text))
            err::raise(1004, QString());
    }

    std::shared_ptr<excel::Application> createApplication(const QString& progId) override
    {
        flagDuringCalls = RealTime::RTDLLCall();
        step("create " + progId);
        if (!registered.count(progId))
            err::raise(createError, QString());
        return shared_from_this();
    }
    void clearClipboard() override { step("clear clipboard"); }
    std::shared_ptr<excel::Workbook> openWorkbook(const QString& path) override;

    struct Sheet : excel::Worksheet {
        ScriptedSpreadsheet* app = nullptr;
        QString sheetName;
        Cells cells;
        std::map<QString, rt::Variant> ranges;

        Sheet(ScriptedSpreadsheet* a, QString n) : app(a), sheetName(std::move(n)) {}
        QString name() override
        {
            app->step(sheetName + ".name");
            return sheetName;
        }
        void setName(const QString& n) override
        {
            app->step(sheetName + ".name = " + n);
            sheetName = n;
        }
        void Select() override { app->step(sheetName + ".Select"); }
        void selectAllCells() override { app->step(sheetName + ".cells.Select"); }
        void copyAllCells() override
        {
            app->step(sheetName + ".cells.Copy");
            app->clipboard = cells;
        }
        void selectRange(const QString& a) override { app->step(sheetName + ".range(" + a + ").Select"); }
        void Paste() override
        {
            app->step(sheetName + ".Paste");
            for (const auto& [at, v] : app->clipboard)
                cells[at] = v;
        }
        void setCellValue(int32_t row, int32_t column, const rt::Variant& value) override
        {
            app->cellStep(QStringLiteral("cell(%1,%2)").arg(row).arg(column));
            cells[{row, column}] = value;
        }
        rt::Variant cellValue(int32_t row, int32_t column) override
        {
            app->cellStep(QStringLiteral("read(%1,%2)").arg(row).arg(column));
            const auto it = cells.find({row, column});
            return it == cells.end() ? rt::Variant() : it->second;
        }
        void setRangeValue(const QString& a, const rt::Variant& value) override
        {
            app->step(sheetName + ".range(" + a + ").Value");
            ranges[a] = value;
        }
    };

    struct Book : excel::Workbook {
        ScriptedSpreadsheet* app = nullptr;
        std::vector<std::shared_ptr<Sheet>> sheets;
        size_t active = 0;

        int32_t worksheetCount() override
        {
            app->step("Worksheets.count");
            return int32_t(sheets.size());
        }
        std::shared_ptr<excel::Worksheet> worksheet(int32_t i) override
        {
            app->step(QStringLiteral("Worksheets(%1)").arg(i));
            return sheets.at(size_t(i - 1));
        }
        void Activate() override { app->step("Activate"); }
        void setCutCopyMode(bool m) override { app->step(m ? "CutCopyMode True" : "CutCopyMode False"); }
        void addSheets(int16_t count) override
        {
            app->step(QStringLiteral("Sheets.Add count:=%1").arg(count));
            sheets.push_back(std::make_shared<Sheet>(app, QStringLiteral("Sheet%1").arg(sheets.size() + 1)));
            active = sheets.size() - 1;
        }
        std::shared_ptr<excel::Worksheet> ActiveSheet() override
        {
            app->step("ActiveSheet");
            return sheets.at(active);
        }
        void close(bool save) override { app->step(save ? "close True" : "close False"); }
    };

    Cells clipboard;

    Sheet& sheet(const QString& n)
    {
        for (auto& s : book->sheets)
            if (s->sheetName == n)
                return *s;
        ADD_FAILURE() << "no sheet " << n.toStdString();
        return *book->sheets.front();
    }
};

std::shared_ptr<excel::Workbook> ScriptedSpreadsheet::openWorkbook(const QString& path)
{
    step("open " + path);
    return book;
}

class IndicatorExcelTest : public IndicatorNodeTest {
protected:
    QTemporaryDir root;
    std::shared_ptr<ScriptedSpreadsheet> excel = std::make_shared<ScriptedSpreadsheet>();
    QString workbook;

    void SetUp() override
    {
        platform::Folders::setOverrides(root.path() + "/app", root.path() + "/windows", root.path() + "/windows/system");
        QDir().mkpath(root.path() + "/app/Template");
        QDir().mkpath(root.path() + "/windows/system");
        QDir().mkpath(root.path() + "/charts");
        workbook = root.path() + "/charts/Model.xls";
        touch(workbook);
        excel->book = std::make_shared<ScriptedSpreadsheet::Book>();
        excel->book->app = excel.get();
        for (const char* n : {"Other", "Calc"})
            excel->book->sheets.push_back(std::make_shared<ScriptedSpreadsheet::Sheet>(excel.get(), n));
        excel::installSpreadsheet(excel);
        catalogue({QORTEX1::kExcelSheetCode});
    }
    static void touch(const QString& path)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    // A node laid out as: 1 the bar dates in A2, 2 a series in B2, 3 the constant 7.5
    // in D1 only, 4 the constant 2 down column C from C5; the output from E2.
    std::shared_ptr<IndicatorObject> sheetIndicator(bool newSheet = false, bool save = false)
    {
        auto ind = node<IndicatorObject>();
        ind->indicator = 1;
        ind->name = "Ind";
        ind->DLLFileName = workbook;
        ind->DLLProcedureName = "Calc";
        ind->sizeParameters(4);
        ind->params = {0, kSeriesMarker, kSeriesMarker, 7.5f, 2};
        ind->paramcols = {0, 1, 1, 0, 0};
        ind->LocalParamCodes = {0, 9500, 100, 90, 90};
        ind->SetupExcel({"", "A", "B", " d ", "c", "e"}, {0, 2, 2, 1, 5, 2}, {false, false, false, true, false, false},
                        newSheet, save);
        ind->data().AddOutput("Ind");
        feed(*ind, prices({100, 200, 300}));
        feed(*ind, prices({1, kMissingFloat, 3}));
        return ind;
    }
    static std::vector<float> output(IndicatorObject& ind) { return valuesOf(*ind.data().OutputColumn(V(1))); }
    static Cells layoutCells()
    {
        return {{{2, 1}, rt::Variant::fromDouble(40000)}, {{3, 1}, rt::Variant::fromDouble(40001)},
                {{4, 1}, rt::Variant::fromDouble(40002)}, {{2, 2}, rt::Variant::fromSingle(1)},
                {{3, 2}, rt::Variant::fromSingle(kMissingFloat)}, {{4, 2}, rt::Variant::fromSingle(3)},
                {{1, 4}, rt::Variant::fromSingle(7.5f)}};
    }
    static void expectCells(const Cells& actual, const Cells& expected)
    {
        ASSERT_EQ(actual.size(), expected.size());
        for (const auto& [at, v] : expected) {
            SCOPED_TRACE(QStringLiteral("cell(%1,%2)").arg(at.first).arg(at.second).toStdString());
            const auto it = actual.find(at);
            ASSERT_NE(it, actual.end());
            EXPECT_EQ(it->second.type(), v.type());
            EXPECT_EQ(it->second.toDouble(), v.toDouble());
        }
    }
    QString notFound(const QString& bare, const QString& storedFolder) const
    {
        const QString app = root.path() + "/app";
        return "Corvane Trader was unable to find " + bare +
               ".  Please contact the solution provider of this Indicator for help.\r\rCorvane Trader searched:\r\t" +
               storedFolder + "\r\t" + root.path() + "/windows/system/\r\t" + app + "/\r\t" + app + "/Template/";
    }
};

TEST_F(IndicatorExcelTest, ColumnLettersAndNumbers)
{
    const struct {
        const char* text;
        int32_t number;
    } toNumber[] = {{"a", 1}, {" b ", 2}, {"Z", 26}, {"AA", 27}, {"iv", 256}, {"IZ", 260},
                    {"JA", 260}, {"1", 260}, {"", 260}, {"A1", 260}};
    for (const auto& row : toNumber) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(IndicatorObject::zzz_excel_col_num(row.text), row.number);
    }
    const struct {
        int32_t number;
        const char* text;
    } toText[] = {{1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {53, "BA"}, {256, "IV"}, {260, "IZ"}};
    for (const auto& row : toText) {
        SCOPED_TRACE(row.number);
        EXPECT_EQ(IndicatorObject::zzz_excel_col_string(row.number), row.text);
    }
    for (int32_t n = 1; n <= 260; ++n)
        ASSERT_EQ(IndicatorObject::zzz_excel_col_num(IndicatorObject::zzz_excel_col_string(n)), n);
}

TEST_F(IndicatorExcelTest, SetupKeepsOnePlacePerParameterAndOneForTheOutput)
{
    auto ind = sheetIndicator(true, false);
    EXPECT_EQ(ind->ExcelCols, (std::vector<int32_t>{0, 1, 2, 4, 3, 5}));
    EXPECT_EQ(ind->ExcelRows, (std::vector<int32_t>{0, 2, 2, 1, 5, 2}));
    EXPECT_TRUE(ind->ExcelNewSheet);
    EXPECT_FALSE(ind->ExcelSaveFile);
    QString col;
    int32_t row = 0;
    bool single = false;
    ind->GetExcelInfo(col, row, single, 3);
    EXPECT_EQ(col, "D");
    EXPECT_EQ(row, 1);
    EXPECT_TRUE(single);
    ind->GetExcelInfo(col, row, single, 5);
    EXPECT_EQ(col, "E");
    EXPECT_EQ(row, 2);
    EXPECT_FALSE(single);

    // Without parameters the arrays hold the output alone.
    auto bare = node<IndicatorObject>();
    bare->SetupExcel({"", "IV"}, {0, 7}, {false, true}, false, true);
    EXPECT_EQ(bare->ExcelCols, (std::vector<int32_t>{0, 256}));
    EXPECT_EQ(bare->ExcelRows, (std::vector<int32_t>{0, 7}));
    EXPECT_EQ(bare->ExcelSingleCells, (std::vector<bool>{false, true}));
    // Arrays too short for the parameters and the output are refused.
    EXPECT_THROW(ind->SetupExcel({"", "A"}, {0, 1}, {false, false}, false, false), err::RuntimeError);
}

TEST_F(IndicatorExcelTest, EvaluationWritesTheLayoutAndReadsTheOutputColumn)
{
    auto ind = sheetIndicator();
    auto& calc = excel->sheet("Calc");
    calc.cells[{2, 5}] = rt::Variant::fromDouble(10.5);
    calc.cells[{4, 5}] = rt::Variant::fromDouble(-2);
    ASSERT_EQ(refresh(*ind, 1), -1);

    EXPECT_EQ(excel->log, (QStringList{"create Excel.Application.9", "open " + workbook, "Worksheets.count",
                                        "Worksheets(1)", "Other.name", "Worksheets(2)", "Calc.name",
                                        "Calc.range(C5:C8).Value", "close False"}));
    Cells expected = layoutCells();
    expected[{2, 5}] = rt::Variant::fromDouble(10.5);
    expected[{4, 5}] = rt::Variant::fromDouble(-2);
    expectCells(calc.cells, expected);
    EXPECT_EQ(calc.ranges.size(), 1u);
    EXPECT_EQ(calc.ranges["C5:C8"].type(), rt::VarType::Single);
    EXPECT_EQ(calc.ranges["C5:C8"].toDouble(), 2.0);
    EXPECT_TRUE(excel->sheet("Other").cells.empty());
    // The empty cell of row 2 gives the missing value.
    EXPECT_EQ(output(*ind), (std::vector<float>{10.5f, kMissingFloat, -2}));
    EXPECT_TRUE(excel->flagDuringCalls);
    EXPECT_FALSE(RealTime::RTDLLCall());
    EXPECT_TRUE(boxes->calls.empty());
}

TEST_F(IndicatorExcelTest, OnlyADoubleInAnOutputCellIsAValue)
{
    const struct {
        const char* name;
        rt::Variant cell;
        float expected;
    } rows[] = {
        {"double", rt::Variant::fromDouble(0.25), 0.25f},
        {"single", rt::Variant::fromSingle(0.25f), kMissingFloat},
        {"text", rt::Variant::fromString("12"), kMissingFloat},
        {"error value", rt::Variant::fromError(2007), kMissingFloat},
        {"Boolean", rt::Variant::fromBoolean(true), kMissingFloat},
        {"date", rt::Variant::fromDate(40000), kMissingFloat},
        {"currency", rt::Variant::fromCurrency(3), kMissingFloat},
        {"beyond a single", rt::Variant::fromDouble(1e300), kMissingFloat},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto ind = sheetIndicator();
        for (int r = 2; r <= 4; ++r)
            excel->sheet("Calc").cells[{r, 5}] = row.cell;
        ASSERT_EQ(refresh(*ind, 1), -1);
        EXPECT_EQ(output(*ind), (std::vector<float>(3, row.expected)));
    }
}

TEST_F(IndicatorExcelTest, APageSheetIsMadeOnceAndReusedAndTheTemplateKeepsItsCells)
{
    Qortex2::globals().CurrentTicker = "XYZ";
    auto ind = sheetIndicator(true, true);
    excel->sheet("Calc").cells[{3, 5}] = rt::Variant::fromDouble(8);
    ASSERT_EQ(refresh(*ind, 1), -1);
    const QStringList prefix{"create Excel.Application.9", "open " + workbook, "Worksheets.count", "Worksheets(1)",
                             "Other.name", "Worksheets(2)", "Calc.name", "Activate", "Calc.Select",
                             "Calc.cells.Select", "CutCopyMode False", "Calc.cells.Copy", "Calc.range(A1).Select",
                             "Worksheets.count", "Worksheets(1)", "Other.name", "Worksheets(2)", "Calc.name"};
    EXPECT_EQ(excel->log, (prefix + QStringList{"Sheets.Add count:=1", "ActiveSheet", "Sheet3.name = XYZ - Calc",
                                               "XYZ - Calc.Select", "XYZ - Calc.range(A1).Select", "XYZ - Calc.Paste",
                                               "XYZ - Calc.range(A1).Select", "clear clipboard",
                                               "XYZ - Calc.range(C5:C8).Value", "close True"}));
    Cells expected = layoutCells();
    expected[{3, 5}] = rt::Variant::fromDouble(8);
    expectCells(excel->sheet("XYZ - Calc").cells, expected);
    expectCells(excel->sheet("Calc").cells, {{{3, 5}, rt::Variant::fromDouble(8)}});
    EXPECT_EQ(output(*ind), (std::vector<float>{kMissingFloat, 8, kMissingFloat}));

    excel->log.clear();
    ind->ForceRefresh = true;
    ASSERT_EQ(refresh(*ind, 2), -1);
    EXPECT_EQ(excel->book->sheets.size(), 3u);
    EXPECT_EQ(excel->log, (prefix + QStringList{"Worksheets(3)", "XYZ - Calc.name", "XYZ - Calc.Select",
                                               "XYZ - Calc.range(A1).Select", "XYZ - Calc.Paste",
                                               "XYZ - Calc.range(A1).Select", "clear clipboard",
                                               "XYZ - Calc.range(C5:C8).Value", "close True"}));
}

TEST_F(IndicatorExcelTest, AFailedStepIsSkippedAndTheRestRuns)
{
    auto ind = sheetIndicator(true);
    excel->failing = {"Calc.Select", "Sheets.Add count:=1", "cell(3,2)", "read(2,5)"};
    excel->sheet("Calc").cells[{3, 5}] = rt::Variant::fromDouble(4);
    ASSERT_EQ(refresh(*ind, 1), -1);
    // No page sheet could be added: the active sheet (the first) takes its name and the values.
    Cells expected = layoutCells();
    expected.erase({3, 2});
    expected[{3, 5}] = rt::Variant::fromDouble(4);
    expectCells(excel->sheet(" - Calc").cells, expected);
    EXPECT_EQ(output(*ind), (std::vector<float>{kMissingFloat, 4, kMissingFloat}));
    EXPECT_EQ(excel->log.last(), "close False");
    EXPECT_TRUE(boxes->calls.empty());
}

TEST_F(IndicatorExcelTest, AMissingWorksheetWritesNothingAndClosesTheWorkbook)
{
    auto ind = sheetIndicator();
    ind->DLLProcedureName = "calc"; // names compare with their letter case
    ind->data().OutputColumn(V(1))->setNumberRows(3);
    ind->data().OutputColumn(V(1))->Fill(5);
    ind->ForceRefresh = true;
    ASSERT_EQ(refresh(*ind, 1), -1);
    EXPECT_EQ(excel->log, (QStringList{"create Excel.Application.9", "open " + workbook, "Worksheets.count",
                                        "Worksheets(1)", "Other.name", "Worksheets(2)", "Calc.name", "close False"}));
    EXPECT_TRUE(excel->sheet("Calc").cells.empty());
    EXPECT_EQ(output(*ind), (std::vector<float>(3, 5)));
}

TEST_F(IndicatorExcelTest, TheFirstApplicationNameThatAnswersIsUsed)
{
    const struct {
        const char* name;
        std::set<QString> registered;
        long createError;
        QStringList tried;
        bool found;
    } rows[] = {
        {"version 8 only", {"Excel.Application.8"}, 429, {"create Excel.Application.9", "create Excel.Application.8"}, true},
        {"version 5 only", {"Excel.Application.5"}, 429,
         {"create Excel.Application.9", "create Excel.Application.8", "create Excel.Application.5"}, true},
        {"none", {}, 429, {"create Excel.Application.9", "create Excel.Application.8", "create Excel.Application.5"}, false},
        {"another error ends the tries", {"Excel.Application.8"}, 70, {"create Excel.Application.9"}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        boxes->calls.clear();
        excel->log.clear();
        excel->registered = row.registered;
        excel->createError = row.createError;
        auto ind = sheetIndicator();
        ASSERT_EQ(refresh(*ind, 1), -1);
        EXPECT_EQ(excel->log.mid(0, row.tried.size()), row.tried);
        EXPECT_EQ(excel->log.size() > row.tried.size(), row.found);
        if (row.found) {
            EXPECT_TRUE(boxes->calls.empty());
            continue;
        }
        ASSERT_EQ(boxes->calls.size(), 1u);
        EXPECT_EQ(boxes->calls[0].prompt, "Corvane Trader was unable to find Excel on your System.  Please contact the "
                                          "solution provider of this Indicator for help.");
        EXPECT_EQ(boxes->calls[0].title, "Corvane Trader - Ind");
        EXPECT_EQ(boxes->calls[0].buttons, ui::vbOKOnly);
    }
}

TEST_F(IndicatorExcelTest, WithoutASpreadsheetProgramTheIndicatorSaysSo)
{
    AppContext::current().setService<excel::Spreadsheet>(nullptr);
    auto ind = sheetIndicator();
    ASSERT_EQ(refresh(*ind, 1), -1);
    EXPECT_EQ(prompts(), QStringList{"Corvane Trader was unable to find Excel on your System.  Please contact the "
                                     "solution provider of this Indicator for help."});
    EXPECT_EQ(ind->data().OutputColumn(V(1))->row(2), 0); // the rows as the refresh sized them
    EXPECT_FALSE(RealTime::RTDLLCall());
}

TEST_F(IndicatorExcelTest, AWorkbookMovedIntoAProgramFolderIsFoundThereAndKept)
{
    const struct {
        const char* name;
        const char* folder;
    } rows[] = {{"system folder", "/windows/system/"}, {"program folder", "/app/"}, {"template folder", "/app/Template/"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QString moved = root.path() + row.folder + "Model.xls";
        touch(moved);
        auto ind = sheetIndicator();
        ind->DLLFileName = "D:\\Old Charts\\MODEL.XLS";
        ASSERT_EQ(refresh(*ind, 1), -1);
        EXPECT_EQ(ind->DLLFileName, moved);
        EXPECT_TRUE(excel->log.contains("open " + moved));
        QFile::remove(moved);
    }
    EXPECT_TRUE(boxes->calls.empty());
}

TEST_F(IndicatorExcelTest, AWorkbookFoundNowhereIsNamedWithTheFoldersSearched)
{
    auto ind = sheetIndicator();
    ind->DLLFileName = "D:\\Old Charts\\Model2.xls";
    ind->data().OutputColumn(V(1))->setNumberRows(3);
    ind->data().OutputColumn(V(1))->Fill(5);
    ind->ForceRefresh = true;
    ASSERT_EQ(refresh(*ind, 1), -1);
    ASSERT_EQ(boxes->calls.size(), 1u);
    EXPECT_EQ(boxes->calls[0].prompt, notFound("Model2.xls", "D:\\Old Charts\\"));
    EXPECT_EQ(boxes->calls[0].title, "Corvane Trader - Ind");
    EXPECT_EQ(boxes->calls[0].buttons, ui::vbOKOnly);
    EXPECT_TRUE(excel->log.empty());
    EXPECT_EQ(ind->DLLFileName, "D:\\Old Charts\\Model2.xls");
    EXPECT_EQ(output(*ind), (std::vector<float>(3, 5)));

    // A bare name has no folder part.
    boxes->calls.clear();
    ind->DLLFileName = "Model2.xls";
    ind->ForceRefresh = true;
    ASSERT_EQ(refresh(*ind, 2), -1);
    ASSERT_EQ(boxes->calls.size(), 1u);
    EXPECT_EQ(boxes->calls[0].prompt, notFound("Model2.xls", ""));
}

} // namespace
} // namespace corv::test
