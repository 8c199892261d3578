#include "dialogs/ReportRules.h"

#include <algorithm>

namespace corv::ReportRules {

QString okCheck(int ticked, int destination, bool allowFile, bool allowClipboard)
{
    if (ticked == 0)
        return QStringLiteral("You haven't selected anything to print.");
    if (destination == TextFile && ticked > 1 && !allowFile)
        return QStringLiteral("You may only select one item to print to a file.");
    if (destination == Clipboard && ticked > 1 && !allowClipboard)
        return QStringLiteral("You may only select one item to copy to the clipboard.");
    return {};
}

QString cannotWriteMessage(const QString& path)
{
    return QStringLiteral("Can not write to '") + path + QStringLiteral("'.") + QChar(13) + QChar(13) +
           QStringLiteral("Check to make sure that the path exists, the filename is valid, the file is not marked "
                          "read-only and the file is not being used by another program.");
}

int columnCount(const Table& t, int columns)
{
    return std::max(0, std::min(int(t.headings.size()), columns));
}

namespace {
QString cell(const QStringList& row, int j)
{
    return j < row.size() ? row[j] : QString();
}
} // namespace

QStringList textLines(const Table& t, int columns)
{
    const int n = columnCount(t, columns);
    QStringList lines;
    lines << QStringList(t.headings.mid(0, n)).join(QLatin1Char('\t'));
    for (const QStringList& row : t.rows) {
        QStringList cells;
        for (int j = 0; j < n; ++j)
            cells << cell(row, j);
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines;
}

std::vector<double> columnWidths(const Table& t, int columns, const std::function<double(const QString&)>& width)
{
    const int n = columnCount(t, columns);
    std::vector<double> w(size_t(n), 0.0);
    for (int j = 0; j < n; ++j) {
        w[size_t(j)] = std::max(w[size_t(j)], width(t.headings[j]));
        for (const QStringList& row : t.rows)
            w[size_t(j)] = std::max(w[size_t(j)], width(cell(row, j)));
    }
    return w;
}

QString clipboardLine(const QString& text)
{
    return text + QChar(13);
}

} // namespace corv::ReportRules
