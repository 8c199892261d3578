// Worksheet indicators: the cell layout of the node's inputs, constants and output, the column
// letters, and the evaluation that writes the layout into a worksheet and reads the output back.
//
// The evaluation locates the workbook, starts the spreadsheet program, opens the workbook, finds
// the worksheet named DLLProcedureName (or its copy for the chart page), writes every parameter
// from its start cell, reads the output column and closes the workbook. From the start of the
// spreadsheet program on, a step that fails is skipped and the next one runs.

#include "indicators/IndicatorObject.h"

#include "core/err/Error.h"
#include "core/err/Guard.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Globals.h"
#include "core/platform/FileSys.h"
#include "core/platform/Folders.h"
#include "core/rt/Missing.h"
#include "core/rt/Strings.h"
#include "core/ui/MessageBox.h"
#include "indicators/IndicatorExcelWorkbook.h"
#include "model/ColumnObject.h"
#include "model/DateColumnObject.h"
#include "model/datacluster.h"

#include <QDir>

#include <cmath>
#include <limits>

namespace corv {

namespace {

using excel::Workbook;
using excel::Worksheet;

constexpr int32_t kDateOfBarCode = 9500;
constexpr int32_t kLastColumn = 260;                    // "IZ"
constexpr const char* const kProgIds[] = {"Excel.Application.9", "Excel.Application.8", "Excel.Application.5"};

QChar letter(int32_t k) { return QChar(char16_t(64 + k)); }

// The worksheet of that exact name, or null.
std::shared_ptr<Worksheet> findSheet(Workbook& book, const QString& name)
{
    const auto count = err::tryRun([&] { return book.worksheetCount(); });
    for (int32_t i = 1; count && i <= *count; ++i) {
        const auto sheet = err::tryRun([&] { return book.worksheet(i); });
        if (!sheet || !*sheet)
            continue;
        const auto sheetName = err::tryRun([&] { return (*sheet)->name(); });
        if (sheetName && *sheetName == name)
            return *sheet;
    }
    return nullptr;
}

// A new application of the first programmatic name that answers; null when none does.
std::shared_ptr<excel::Application> startSpreadsheet()
{
    for (const char* id : kProgIds) {
        const auto app = err::tryRun([&] { return excel::spreadsheet().createApplication(QString::fromLatin1(id)); });
        if (app)
            return *app;
        if (err::Err().Number != excel::kCannotCreateObject)
            return nullptr;
    }
    return nullptr;
}

// Copies the template sheet onto the chart page's own sheet (found by name or added) and answers
// that sheet; the template sheet when no page sheet could be had.
std::shared_ptr<Worksheet> pageSheet(Workbook& book, const std::shared_ptr<Worksheet>& templ, const QString& procedure)
{
    err::ignoreErrors([&] { book.Activate(); }, [&] { templ->Select(); }, [&] { templ->selectAllCells(); },
                      [&] { book.setCutCopyMode(false); }, [&] { templ->copyAllCells(); },
                      [&] { templ->selectRange(QStringLiteral("A1")); });
    const QString pageName = Qortex2::globals().CurrentTicker + QStringLiteral(" - ") + procedure;
    std::shared_ptr<Worksheet> sheet = findSheet(book, pageName);
    if (!sheet) {
        err::ignoreErrors([&] { book.addSheets(1); });
        if (const auto active = err::tryRun([&] { return book.ActiveSheet(); }); active && *active)
            sheet = *active;
        if (sheet)
            err::ignoreErrors([&] { sheet->setName(pageName); });
    }
    if (!sheet)
        return templ;
    err::ignoreErrors([&] { sheet->Select(); }, [&] { sheet->selectRange(QStringLiteral("A1")); },
                      [&] { sheet->Paste(); }, [&] { sheet->selectRange(QStringLiteral("A1")); },
                      [] { excel::spreadsheet().clearClipboard(); });
    return sheet;
}

// The sheet row of cluster row j for a series starting at `start`; false beyond a Long.
bool sheetRow(int32_t start, int32_t j, int32_t& row)
{
    const int64_t r = int64_t(start) + j - 1;
    if (r < std::numeric_limits<int32_t>::min() || r > std::numeric_limits<int32_t>::max())
        return false;
    row = int32_t(r);
    return true;
}

void writeCell(Worksheet& sheet, int32_t start, int32_t j, int32_t column, const rt::Variant& value)
{
    int32_t row = 0;
    if (sheetRow(start, j, row))
        err::ignoreErrors([&] { sheet.setCellValue(row, column, value); });
}

// The value read from an output cell as a row value: a double-precision number in the
// single-precision range as it stands, everything else missing.
float outputValue(const std::optional<rt::Variant>& cell)
{
    if (!cell || cell->type() != rt::VarType::Double)
        return kMissingFloat;
    const double v = cell->toDouble();
    if (!std::isfinite(v) || std::fabs(v) > double(std::numeric_limits<float>::max()))
        return kMissingFloat;
    return float(v);
}

} // namespace

void IndicatorObject::SetupExcel(const std::vector<QString>& cols, const std::vector<int32_t>& Rows,
                                 const std::vector<bool>& SingleCells, bool NewSheet, bool SaveFile)
{
    CORV_PROC("IndicatorObject", "SetupExcel");
    ExcelNewSheet = NewSheet;
    ExcelSaveFile = SaveFile;
    const size_t last = size_t(std::max(NumberOfParameters, 0)) + 1;
    if (cols.size() <= last || Rows.size() <= last || SingleCells.size() <= last)
        err::raise(9, QStringLiteral("Subscript out of range"));
    ExcelCols.assign(last + 1, 0);
    ExcelRows.assign(last + 1, 0);
    ExcelSingleCells.assign(last + 1, false);
    for (size_t i = 1; i <= last; ++i) {
        ExcelCols[i] = zzz_excel_col_num(cols[i]);
        ExcelRows[i] = Rows[i];
        ExcelSingleCells[i] = SingleCells[i];
    }
}

void IndicatorObject::GetExcelInfo(QString& col, int32_t& row, bool& SingleCell, int16_t PNum) const
{
    CORV_PROC("IndicatorObject", "GetExcelInfo");
    if (PNum < 1 || size_t(PNum) >= ExcelCols.size() || size_t(PNum) >= ExcelRows.size() ||
        size_t(PNum) >= ExcelSingleCells.size())
        err::raise(9, QStringLiteral("Subscript out of range"));
    col = zzz_excel_col_string(ExcelCols[size_t(PNum)]);
    row = ExcelRows[size_t(PNum)];
    SingleCell = ExcelSingleCells[size_t(PNum)];
}

int32_t IndicatorObject::zzz_excel_col_num(const QString& col)
{
    // Blanks around the letters are dropped; letter case does not count.
    const QString text = rt::UCase(rt::Trim(col));
    int32_t counter = 0;
    for (int32_t i = 0; i <= 9; ++i) {
        for (int32_t j = 1; j <= 26; ++j) {
            ++counter;
            const QString candidate = i == 0 ? QString(letter(j)) : QString(letter(i)) + letter(j);
            if (candidate == text)
                return counter;
        }
    }
    return kLastColumn;
}

QString IndicatorObject::zzz_excel_col_string(int32_t col)
{
    if (col < std::numeric_limits<int16_t>::min() || col > std::numeric_limits<int16_t>::max())
        err::raise(6, QString());
    int32_t j = col;
    int32_t i = 0;
    while (j > 26) {
        ++i;
        j -= 26;
    }
    return i > 0 ? QString(letter(i)) + letter(j) : QString(letter(j));
}

namespace {

// Stage 1: the workbook at the stored path, else the file of that name in the system folder,
// the program folder or its template folder (the path found is kept in the node). Shows the
// file-not-found message and answers false when it is nowhere.
bool locateWorkbook(IndicatorObject& ind)
{
    const QString stored = platform::FileSys::toInternal(ind.DLLFileName);
    if (QDir::isAbsolutePath(stored) && platform::FileSys::isFile(stored))
        return true;
    const QString bare = platform::FileSys::fileName(ind.DLLFileName);
    const QString places[] = {
        platform::Folders::winsys() + QLatin1Char('/'),
        platform::Folders::AppPath() + QLatin1Char('/'),
        platform::Folders::AppPath() + QStringLiteral("/Template/"),
    };
    if (!bare.isEmpty()) {
        for (const QString& folder : places) {
            const QString found = platform::FileSys::findCaseInsensitive(folder + bare);
            if (!found.isEmpty() && platform::FileSys::isFile(found)) {
                ind.DLLFileName = found;
                return true;
            }
        }
    }
    // The folder part of the stored path, up to and including its last separator.
    const qsizetype cut = std::max(ind.DLLFileName.lastIndexOf(QLatin1Char('\\')), ind.DLLFileName.lastIndexOf(QLatin1Char('/')));
    const QString storedFolder = ind.DLLFileName.left(cut + 1);
    const QChar cr(13);
    const QChar tab(9);
    ui::MsgBox(QStringLiteral("Corvane Trader was unable to find ") + bare +
                   QStringLiteral(".  Please contact the solution provider of this Indicator for help.") + cr + cr +
                   QStringLiteral("Corvane Trader searched:") + cr + tab + storedFolder + cr + tab + places[0] + cr + tab +
                   places[1] + cr + tab + places[2],
               ui::vbOKOnly, QStringLiteral("Corvane Trader - ") + ind.name);
    return false;
}

// Step 8: every parameter from its start cell. An input series fills R rows (the cluster's dates
// for the date of each bar), a constant one cell or a column range of R + 1 cells.
void writeParameters(IndicatorObject& ind, datacluster& dc, Worksheet& sheet)
{
    const int32_t R = dc.NumberRows();
    int32_t colcount = 0;
    for (int32_t i = 1; i <= ind.NumberOfParameters; ++i) {
        const size_t k = size_t(i);
        const int32_t start = ind.ExcelRows[k];
        const int32_t column = ind.ExcelCols[k];
        if (ind.params[k] == kSeriesMarker) {
            ++colcount;
            if (ind.LocalParamCodes[k] == kDateOfBarCode) {
                const auto dates = dc.IndexColumn();
                for (int32_t j = 1; dates && j <= R; ++j)
                    if (const auto d = err::tryRun([&] { return dates->row(j); }))
                        writeCell(sheet, start, j, column, rt::Variant::fromDouble(*d));
            } else {
                const auto col = err::tryRun([&] { return dc.InputColumn(rt::Variant::fromLong(colcount)); });
                for (int32_t j = 1; col && *col && j <= R; ++j)
                    if (const auto v = err::tryRun([&] { return (*col)->row(j); }))
                        writeCell(sheet, start, j, column, rt::Variant::fromSingle(*v));
            }
            continue;
        }
        const rt::Variant value = rt::Variant::fromSingle(ind.params[k]);
        if (ind.ExcelSingleCells[k]) {
            err::ignoreErrors([&] { sheet.setCellValue(start, column, value); });
            continue;
        }
        const QString L = IndicatorObject::zzz_excel_col_string(column);
        const QString range = L + QString::number(start) + QLatin1Char(':') + L + QString::number(int64_t(start) + R);
        err::ignoreErrors([&] { sheet.setRangeValue(range, value); });
    }
}

// Step 9: output column 1 from the output's start cell, one row per cluster row.
void readOutput(IndicatorObject& ind, datacluster& dc, Worksheet& sheet)
{
    const size_t out = size_t(ind.NumberOfParameters) + 1;
    const auto col = err::tryRun([&] { return dc.OutputColumn(rt::Variant::fromLong(1)); });
    if (!col || !*col)
        return;
    const int32_t R = dc.NumberRows();
    for (int32_t i = 1; i <= R; ++i) {
        int32_t row = 0;
        std::optional<rt::Variant> cell;
        if (sheetRow(ind.ExcelRows[out], i, row))
            cell = err::tryRun([&] { return sheet.cellValue(row, ind.ExcelCols[out]); });
        const float v = outputValue(cell);
        err::ignoreErrors([&] { (*col)->setRow(i, v); });
    }
}

} // namespace

void IndicatorObject::zzz_excel_process()
{
    CORV_PROC("IndicatorObject", "zzz_excel_process");
    if (!locateWorkbook(*this))
        return;
    auto app = startSpreadsheet();
    if (!app) {
        ui::MsgBox(QStringLiteral("Corvane Trader was unable to find Excel on your System.  Please contact the solution "
                                  "provider of this Indicator for help."),
                   ui::vbOKOnly, QStringLiteral("Corvane Trader - ") + name);
        return;
    }
    const QString path = DLLFileName;
    std::shared_ptr<Workbook> book;
    if (const auto opened = err::tryRun([&] { return app->openWorkbook(path); }))
        book = *opened;
    // From here on only the workbook is held.
    app.reset();
    if (!book)
        return;
    const auto close = [&] { err::ignoreErrors([&] { book->close(ExcelSaveFile); }); };
    std::shared_ptr<Worksheet> sheet = findSheet(*book, DLLProcedureName);
    if (!sheet) {
        close();
        return;
    }
    if (ExcelNewSheet)
        sheet = pageSheet(*book, sheet, DLLProcedureName);
    // A layout that does not cover every parameter and the output (a damaged chart) writes and
    // reads nothing.
    const size_t last = size_t(std::max(NumberOfParameters, 0)) + 1;
    if (ExcelCols.size() > last && ExcelRows.size() > last && ExcelSingleCells.size() > last &&
        params.size() >= last && LocalParamCodes.size() >= last) {
        datacluster& dc = data();
        writeParameters(*this, dc, *sheet);
        readOutput(*this, dc, *sheet);
    }
    sheet.reset();
    close();
}

} // namespace corv
