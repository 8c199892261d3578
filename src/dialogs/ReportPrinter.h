#pragma once
// What a report needs of the program's current printer, of a report text file and of a chart
// window, as the print dialog and its report output use them.
//
// The printer is a service of the current AppContext: the real one prints through the toolkit's
// printing; tests install a recording one.

#include <QString>
#include <QStringList>

#include <QFile>

#include <cstdint>
#include <memory>

class QWidget;

namespace corv {

class ReportPrinter {
public:
    virtual ~ReportPrinter() = default;
    // Installed printers by name, in the system's order, and the current one.
    virtual QStringList printerNames() = 0;
    virtual QString currentPrinter() = 0;
    virtual void selectPrinter(int index) = 0;
    // Makes the current printer follow the system's default printer.
    virtual void followDefaultPrinter() = 0;
    // 1 portrait, 2 landscape.
    virtual int16_t orientation() = 0;
    virtual void setOrientation(int16_t orientation) = 0;
    // The system's printer set-up dialog; true when confirmed (the choice becomes the default).
    virtual bool printSetup(QWidget* parent) = 0;

    // The printed document: font, horizontal position and widths in the printer's own unit.
    virtual void setFontName(const QString& name) = 0;
    virtual void setFontSize(int16_t points) = 0;
    virtual void setUnderline(bool on) = 0;
    virtual double currentX() = 0;
    virtual void setCurrentX(double x) = 0;
    virtual double textWidth(const QString& text) = 0;
    // Prints the text at the current position; with endLine the next text starts on a new line
    // at the left edge.
    virtual void print(const QString& text, bool endLine) = 0;
    virtual void endDoc() = 0;
};

ReportPrinter& reportPrinter();
void setReportPrinter(std::shared_ptr<ReportPrinter> printer);

// The report's text file: Windows-1252 lines ended by CR LF.
class ReportFile {
public:
    // Creates or empties the file; false when it cannot be opened.
    bool open(const QString& path);
    bool isOpen() const { return file_.isOpen(); }
    // Writes the line and CR LF; nothing when the file is not open.
    void writeLine(const QString& text);
    void close();

private:
    QFile file_;
};

// What the report output asks of a chart window.
class ReportChart {
public:
    virtual ~ReportChart() = default;
    // Spreadsheet view 3, 4 or 5 with separator code 1 list separator, 2 tab, 3 space, above 3
    // printed; into the open report file when there is one (the view closes it at the end), to
    // the file of that name, or (empty name) onto the clipboard.
    virtual void ExportView(int16_t view, int16_t separator, const QString& fileName, ReportFile* file) = 0;
    // The chart's picture as a metafile (or bitmap) of the size, to a file or (empty name) onto
    // the clipboard.
    virtual void ExportImage(bool bitmap, int32_t width, int32_t height, const QString& fileName) = 0;
    // Prints the picture as a document of its own.
    virtual void PrintImage() = 0;
};

} // namespace corv
