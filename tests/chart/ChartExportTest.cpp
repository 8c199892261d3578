// The chart's picture to files, the clipboard and the printer: titles set for the copy and
// cleared after it, the printed colours put back, and the printer-failure texts.

#include "ChartFileTestSupport.h"

#include "chart/GraphSeriesObject.h"
#include "controls/GraphControl.h"
#include "model/datacluster.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QPrinter>

using namespace corv;
using namespace corv::test;

namespace {

class ChartExportTest : public ChartDocumentTest {
protected:
    ChartExportTest()
    {
        chart.Combo1->addItem("ACME");
        chart.Combo2->addItem("Acme Corp");
        chart.setWindowTitle("Acme.cht");
    }
    Graph_Window chart;
};

TEST_F(ChartExportTest, FilesTakeTheKindOfTheirExtensionAndTheTitleIsClearedAfter)
{
    GraphControl& g = *chart.Pego1;
    chart.ExportImage(1, 300, 200, path("chart.png"));
    EXPECT_EQ(QImage(path("chart.png"), "PNG").size(), QSize(300, 200));
    chart.ExportImage(-1, 64, 48, path("chart.bmp"));
    EXPECT_EQ(QImage(path("chart.bmp"), "BMP").size(), QSize(64, 48));
    chart.ExportImage(0, 16510, 10160, path("chart.svg"));
    EXPECT_TRUE(readAll(path("chart.svg")).contains("<title>Acme Corp (ACME)</title>"));
    chart.ExportImage(0, 16510, 10160, path("chart.pdf"));
    EXPECT_TRUE(readAll(path("chart.pdf")).startsWith("%PDF"));
    EXPECT_EQ(g.MainTitle(), "");
}

TEST_F(ChartExportTest, BitmapToTheClipboardHasTheGivenSize)
{
    chart.ExportImage(1, 120, 80, QString());
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(120, 80));
    EXPECT_EQ(chart.Pego1->MainTitle(), "");
}

TEST_F(ChartExportTest, PrintingPutsTheChartsLookBack)
{
    // One visible line series in subset 0; a dark chart makes it apply its look again before and
    // after the print, which writes its colour over the mark left on the control.
    chart.data = std::make_shared<datacluster>();
    chart.pesgraph1 = chart.Pego1;  // as the window's load leaves it
    chart.Pego1->setSubsets(1);
    auto line = std::make_shared<GraphSeriesObject>();
    line->Setup(&chart, 1, 10, 0x00AA00, {"Line"}, {"line1"});
    line->ActualLineType = 4;
    line->LineColor = 0x00AA00;
    chart.series.add(line, line->uniquename);
    constexpr int32_t kMark = 0x123456;
    struct Row {
        const char* name;
        int32_t background, axes, grid;
        int32_t seriesColour;  // of subset 0 after the print
    };
    const Row rows[] = {{"white chart", 0xFFFFFF, 0, 0xC0C0C0, kMark}, {"dark chart", 0, 0xFFFFFF, 0x404040, 0x00AA00}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GraphControl& g = *chart.Pego1;
        chart.background_color = row.background;
        chart.axes_color = row.axes;
        chart.grid_color = row.grid;
        g.setGraphBackColor(row.background);
        g.setDeskColor(row.background);
        g.setTextColor(row.axes);
        g.setGraphForeColor(row.grid);
        g.setSubsetColors(0, kMark);
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path(QString(row.name) + ".pdf"));
        chart.PrintImage(&printer);
        EXPECT_TRUE(box->calls.empty());
        EXPECT_TRUE(readAll(path(QString(row.name) + ".pdf")).startsWith("%PDF"));
        EXPECT_EQ(g.MainTitle(), "");
        EXPECT_EQ(g.SubTitle(), "");
        EXPECT_TRUE(g.FixedFonts());
        EXPECT_EQ(g.GraphBackColor(), row.background);
        EXPECT_EQ(g.DeskColor(), row.background);
        EXPECT_EQ(g.TextColor(), row.axes);
        EXPECT_EQ(g.GraphForeColor(), row.grid);
        EXPECT_EQ(g.SubsetColors(0), row.seriesColour);
    }
}

TEST_F(ChartExportTest, PrinterFailureShowsTheReasonsAndRestoresTheChart)
{
    chart.background_color = 0;
    chart.axes_color = 0xFFFFFF;
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path("no/such/folder/out.pdf"));
    chart.PrintImage(&printer);
    ASSERT_EQ(box->calls.size(), 1u);
    EXPECT_EQ(box->calls[0].prompt,
              "An error has occured while trying to print.  This may be caused by any one of the following reasons:\r\r"
              "1. You don't have a printer installed from the Windows Control Panel. Open the Control Panel, "
              "double-click the Printers icon, and choose Add Printer to install a printer.\r"
              "2. Your printer isn't online.  Physically switch the printer online.\r"
              "3. Your printer is jammed or out of paper.  Physically correct the problem.\r"
              "4. You tried to print a form to a printer that can accept only text.  Switch to an installed printer "
              "that can print graphics.");
    EXPECT_EQ(box->calls[0].buttons, ui::vbOKOnly);
    EXPECT_EQ(box->calls[0].title, "Corvane Trader");
    GraphControl& g = *chart.Pego1;
    EXPECT_EQ(g.MainTitle(), "");
    EXPECT_TRUE(g.FixedFonts());
    EXPECT_EQ(g.GraphBackColor(), 0);
    EXPECT_EQ(g.TextColor(), 0xFFFFFF);
}

} // namespace
