#pragma once
// The export of a chart's spreadsheet view (snapshot, historical or portfolio grid) as the user
// sees it: as delimited text to a file, as quoted tab-separated text to the clipboard, or as
// aligned columns to the printer.
//
// A grid is read through its column count C, row count R and the text of a cell; row 0 holds the
// column headings and is exported, column 0 (the row headings) is not.

#include <QString>

#include <cstdint>
#include <functional>

class QAbstractItemModel;
class QIODevice;
class QPainter;

namespace corv::viewexport {

struct GridText {
    int32_t columns = 0; // C
    int32_t rows = 0;    // R
    std::function<QString(int32_t col, int32_t row)> text;
};

// A grid over an item model: row 0 the horizontal headings, rows 1..R and columns 1..C the
// model's cells.
GridText modelGrid(const QAbstractItemModel& model);

// The separator of code 1 (the regional list separator), 2 (a tab) or 3 (a blank).
QString separatorText(int16_t separator);

// One line of file output per row (cells joined by `separator`, "N/A" as "*", CR LF at the end),
// written to `out` as Windows-1252 bytes; `progress` gets each row's whole percentage.
void writeText(const GridText& grid, const QString& separator, QIODevice& out,
               const std::function<void(int16_t)>& progress);
// The clipboard text: every cell in double quotes, cells joined by tabs, a CR after each row.
QString clipboardText(const GridText& grid, const std::function<void(int16_t)>& progress);

// The printer as the print layout uses it: the width of a text in the current font, the current
// horizontal position, printing a text where the position stands (the position moves on by its
// width), moving to a horizontal position, ending the line, underlining.
class LinePrinter {
public:
    virtual ~LinePrinter() = default;
    virtual double textWidth(const QString& text) = 0;
    virtual double currentX() = 0;
    virtual void print(const QString& text) = 0;
    virtual void moveTo(double x) = 0;
    virtual void endLine() = 0;
    virtual void setUnderline(bool on) = 0;
};

// A LinePrinter on a painter (the printer's page with the caller's font), from a left margin and a
// top line.
class PainterLinePrinter : public LinePrinter {
public:
    PainterLinePrinter(QPainter& painter, double left, double top);
    double textWidth(const QString& text) override;
    double currentX() override { return x_; }
    void print(const QString& text) override;
    void moveTo(double x) override { x_ = x; }
    void endLine() override;
    void setUnderline(bool on) override;
    double currentY() const { return y_; }

private:
    QPainter& painter_;
    double left_;
    double x_;
    double y_;
};

// Every column starts at the widest text of the column before it plus the width of four blanks;
// the headings are underlined; cells print as shown (also "N/A").
void print(const GridText& grid, LinePrinter& printer);

} // namespace corv::viewexport
