#pragma once
// The spreadsheet program that computes a worksheet indicator, as the indicator node drives it:
// an application created by its programmatic name, one workbook opened from a file, its
// worksheets found by name, cells written one by one or a range at once, cells read back, a
// template sheet copied onto a sheet of its own, and the workbook closed with or without saving.
//
// Every call may fail by raising a run-time error; the node skips a failed step and goes on
// with the next one. `createApplication` raises error 429 when no application answers to the
// name. The spreadsheet program does not exist on this platform: the installed service of the
// current AppContext is used when there is one, and otherwise UnavailableSpreadsheet, which
// answers every name with error 429, so a worksheet indicator shows its message for a missing
// spreadsheet program. Tests install a workbook of their own.

#include "core/rt/Variant.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace corv::excel {

// The run time's error for an automation object that cannot be created.
inline constexpr long kCannotCreateObject = 429;

class Worksheet {
public:
    virtual ~Worksheet() = default;
    virtual QString name() = 0;
    virtual void setName(const QString& name) = 0;
    // Makes the sheet the selected one.
    virtual void Select() = 0;
    // Selects, or copies to the clipboard, every cell of the sheet.
    virtual void selectAllCells() = 0;
    virtual void copyAllCells() = 0;
    // Selects the range named by an address text ("A1", "C5:C505").
    virtual void selectRange(const QString& address) = 0;
    // Pastes the clipboard at the selection.
    virtual void Paste() = 0;
    // The value of the cell at (row, column), both counted from 1.
    virtual void setCellValue(int32_t row, int32_t column, const rt::Variant& value) = 0;
    virtual rt::Variant cellValue(int32_t row, int32_t column) = 0;
    // Every cell of the range named by an address text takes the value.
    virtual void setRangeValue(const QString& address, const rt::Variant& value) = 0;
};

class Workbook {
public:
    virtual ~Workbook() = default;
    virtual int32_t worksheetCount() = 0;
    // Worksheet `index`, counted from 1.
    virtual std::shared_ptr<Worksheet> worksheet(int32_t index) = 0;
    virtual void Activate() = 0;
    // Leaves (false) the cut or copy mode of the last copy.
    virtual void setCutCopyMode(bool mode) = 0;
    // Adds `count` new sheets; the first of them becomes the active sheet.
    virtual void addSheets(int16_t count) = 0;
    virtual std::shared_ptr<Worksheet> ActiveSheet() = 0;
    // Closes the workbook, saving what was written when saveChanges is true.
    virtual void close(bool saveChanges) = 0;
};

class Application {
public:
    virtual ~Application() = default;
    virtual std::shared_ptr<Workbook> openWorkbook(const QString& path) = 0;
};

// The service: creates applications and clears the clipboard that a sheet copy filled.
class Spreadsheet {
public:
    virtual ~Spreadsheet() = default;
    // A new application of the programmatic name ("Excel.Application.9"); raises 429 when no
    // application answers to it.
    virtual std::shared_ptr<Application> createApplication(const QString& progId) = 0;
    virtual void clearClipboard() = 0;
};

// No spreadsheet program on this platform.
class UnavailableSpreadsheet : public Spreadsheet {
public:
    std::shared_ptr<Application> createApplication(const QString& progId) override;
    void clearClipboard() override {}
};

// The installed service, or UnavailableSpreadsheet.
Spreadsheet& spreadsheet();
void installSpreadsheet(std::shared_ptr<Spreadsheet> service);

} // namespace corv::excel
