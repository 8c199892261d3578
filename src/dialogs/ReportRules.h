#pragma once
// The print dialog's checks and the report's text building, without windows or printers.

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace corv::ReportRules {

// Destinations as the dialog's options number them.
enum Destination { Printer = 0, TextFile = 1, Clipboard = 2 };

// The message that keeps the dialog open on OK, or "" when the choice is accepted.
QString okCheck(int ticked, int destination, bool AllowMultipleSelectionToFile,
                bool AllowMultipleSelectionToClipboard);
// Setup's message for a report file that cannot be opened.
QString cannotWriteMessage(const QString& path);

// A list view as text: headings, then one row per line, the first `columns` cells joined by tab.
struct Table {
    QStringList headings;
    std::vector<QStringList> rows; // each row's cells: its own text, then its sub-items
};
int columnCount(const Table& t, int columns);
QStringList textLines(const Table& t, int columns);
// The printed column widths: the widest heading or cell of each column.
std::vector<double> columnWidths(const Table& t, int columns, const std::function<double(const QString&)>& width);

// The clipboard's text of report lines: each line ended by CR.
QString clipboardLine(const QString& text);

} // namespace corv::ReportRules
