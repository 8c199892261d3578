// A chart's spreadsheet view written to a file, to the clipboard and to the printer.

#include "ChartFileTestSupport.h"

#include "chart/ViewExport.h"
#include "core/helpers/Progress.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QStandardItemModel>
#include <QTableView>

using namespace corv;
using namespace corv::test;

namespace {

class ViewExportTest : public ChartDocumentTest {
protected:
    ViewExportTest()
    {
        model.setHorizontalHeaderLabels({"Ticker", "Last", "Change"});
        model.appendRow({new QStandardItem("AAA"), new QStandardItem("1.5"), new QStandardItem("N/A")});
        model.appendRow({new QStandardItem("BBB"), new QStandardItem("2"), new QStandardItem("0.1")});
        auto* view = new QTableView(&g);
        view->setObjectName("HistoricalSpread");
        view->setModel(&model);
    }

    QStandardItemModel model;
    Graph_Window g;
};

TEST_F(ViewExportTest, FileLinesJoinTheCellsWithTheSeparator)
{
    QORTEX1::globals().ListSeparator = ";";
    struct Row {
        const char* name;
        int16_t separator;
        QByteArray expected;
    };
    const Row rows[] = {
        {"tab", 2, "Ticker\tLast\tChange\r\nAAA\t1.5\t*\r\nBBB\t2\t0.1\r\n"},
        {"list separator", 1, "Ticker;Last;Change\r\nAAA;1.5;*\r\nBBB;2;0.1\r\n"},
        {"blank", 3, "Ticker Last Change\r\nAAA 1.5 *\r\nBBB 2 0.1\r\n"},
    };
    const QString file = path("view.txt");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(writeAll(file, "an older and longer file that the export replaces"));
        g.ExportView(4, row.separator, file);
        EXPECT_EQ(readAll(file), row.expected);
        EXPECT_FALSE(programProgress().shown());
    }
}

TEST_F(ViewExportTest, OpenFileGetsTheRowsAfterWhatItHoldsAndIsClosed)
{
    const QString name = path("report.txt");
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Report\r\n");
    g.ExportView(4, 2, name, &file);
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(readAll(name), "Report\r\nTicker\tLast\tChange\r\nAAA\t1.5\t*\r\nBBB\t2\t0.1\r\n");
}

TEST_F(ViewExportTest, ClipboardTextIsQuotedAndTabSeparatedWhateverTheSeparator)
{
    QGuiApplication::clipboard()->setText("before");
    g.ExportView(4, 1, QString());
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              "\"Ticker\"\t\"Last\"\t\"Change\"\r\"AAA\"\t\"1.5\"\t\"*\"\r\"BBB\"\t\"2\"\t\"0.1\"\r");
    EXPECT_FALSE(programProgress().shown());
}

TEST_F(ViewExportTest, TypesThatAreNoViewExportNothing)
{
    const QString file = path("none.txt");
    for (int16_t type : {2, 6}) {
        SCOPED_TRACE(type);
        g.ExportView(type, 2, file);
        EXPECT_FALSE(QFile::exists(file));
    }
}

// A printer whose texts are as wide as they are long, recording what it prints where.
class RecordingPrinter : public viewexport::LinePrinter {
public:
    double textWidth(const QString& text) override { return double(text.size()); }
    double currentX() override { return x; }
    void print(const QString& text) override
    {
        lines.back() += QString("%1%2@%3 ").arg(underline ? "_" : "").arg(text).arg(x);
        x += double(text.size());
    }
    void moveTo(double to) override { x = to; }
    void endLine() override
    {
        x = 0;
        lines << QString();
    }
    void setUnderline(bool on) override { underline = on; }

    double x = 0;
    bool underline = false;
    QStringList lines{QString()};
};

TEST_F(ViewExportTest, PrintedColumnsStartAfterTheWidestTextAndAGap)
{
    RecordingPrinter printer;
    g.ExportView(4, 4, QString(), nullptr, &printer);
    EXPECT_EQ(printer.lines, QStringList({"_Ticker@0 _Last@10 _Change@18 ", "AAA@0 1.5@10 N/A@18 ", "BBB@0 2@10 0.1@18 ", ""}));
    EXPECT_FALSE(printer.underline);
}

TEST_F(ViewExportTest, GridWithoutDataRowsIsDoneAtOnce)
{
    model.removeRows(0, 2);
    std::vector<int16_t> steps;
    QString text = viewexport::clipboardText(viewexport::modelGrid(model), [&](int16_t p) { steps.push_back(p); });
    EXPECT_EQ(text, "\"Ticker\"\t\"Last\"\t\"Change\"\r");
    EXPECT_EQ(steps, std::vector<int16_t>({100}));
}

} // namespace
