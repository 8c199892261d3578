#include "chart/ViewExport.h"

#include "core/err/Error.h"
#include "core/helpers/Globals.h"
#include "core/platform/Ansi.h"

#include <QAbstractItemModel>
#include <QFontMetricsF>
#include <QIODevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace corv::viewexport {

namespace {

const QString kMissingText = QStringLiteral("N/A");

QString exported(const QString& t)
{
    return t == kMissingText ? QStringLiteral("*") : t;
}

// Row r's whole percentage of R; a grid without data rows is done at once.
int16_t percentOf(int32_t r, int32_t R)
{
    return R > 0 ? int16_t(std::lround(double(r) * 100.0 / double(R))) : int16_t(100);
}

} // namespace

GridText modelGrid(const QAbstractItemModel& model)
{
    GridText g;
    g.columns = model.columnCount();
    g.rows = model.rowCount();
    g.text = [&model](int32_t col, int32_t row) {
        if (row == 0)
            return model.headerData(col - 1, Qt::Horizontal, Qt::DisplayRole).toString();
        return model.data(model.index(row - 1, col - 1), Qt::DisplayRole).toString();
    };
    return g;
}

QString separatorText(int16_t separator)
{
    switch (separator) {
    case 1:
        return QORTEX1::globals().ListSeparator;
    case 2:
        return QStringLiteral("\t");
    default:
        return QStringLiteral(" ");
    }
}

void writeText(const GridText& grid, const QString& separator, QIODevice& out,
               const std::function<void(int16_t)>& progress)
{
    for (int32_t r = 0; r <= grid.rows; ++r) {
        QString line;
        for (int32_t c = 1; c <= grid.columns; ++c) {
            if (c > 1)
                line += separator;
            line += exported(grid.text(c, r));
        }
        line += QStringLiteral("\r\n");
        const QByteArray bytes = rt::ansi::encode(line);
        if (out.write(bytes) != bytes.size())
            err::raise(75, QStringLiteral("Path/File access error"));
        progress(percentOf(r, grid.rows));
    }
}

QString clipboardText(const GridText& grid, const std::function<void(int16_t)>& progress)
{
    QString text;
    for (int32_t r = 0; r <= grid.rows; ++r) {
        for (int32_t c = 1; c <= grid.columns; ++c) {
            if (c > 1)
                text += QLatin1Char('\t');
            text += QLatin1Char('"') + exported(grid.text(c, r)) + QLatin1Char('"');
        }
        text += QLatin1Char('\r');
        progress(percentOf(r, grid.rows));
    }
    return text;
}

PainterLinePrinter::PainterLinePrinter(QPainter& painter, double left, double top)
    : painter_(painter), left_(left), x_(left), y_(top)
{
}

double PainterLinePrinter::textWidth(const QString& text)
{
    return QFontMetricsF(painter_.font()).horizontalAdvance(text);
}

void PainterLinePrinter::print(const QString& text)
{
    const QFontMetricsF metrics(painter_.font());
    painter_.drawText(QPointF(x_, y_ + metrics.ascent()), text);
    x_ += metrics.horizontalAdvance(text);
}

void PainterLinePrinter::endLine()
{
    x_ = left_;
    y_ += QFontMetricsF(painter_.font()).lineSpacing();
}

void PainterLinePrinter::setUnderline(bool on)
{
    QFont f = painter_.font();
    f.setUnderline(on);
    painter_.setFont(f);
}

void print(const GridText& grid, LinePrinter& printer)
{
    const double gap = printer.textWidth(QStringLiteral("    "));
    std::vector<double> widths(size_t(grid.columns) + 1, 0.0);
    for (int32_t c = 1; c <= grid.columns; ++c)
        for (int32_t r = 0; r <= grid.rows; ++r)
            widths[size_t(c)] = std::max(widths[size_t(c)], printer.textWidth(grid.text(c, r)));
    auto printRow = [&](int32_t r) {
        for (int32_t c = 1; c <= grid.columns; ++c) {
            const double x = printer.currentX();
            printer.print(grid.text(c, r));
            if (c < grid.columns)
                printer.moveTo(x + widths[size_t(c)] + gap);
        }
        printer.endLine();
    };
    printer.setUnderline(true);
    printRow(0);
    printer.setUnderline(false);
    for (int32_t r = 1; r <= grid.rows; ++r)
        printRow(r);
}

} // namespace corv::viewexport
