// File > Scan Ticker Symbols and Tools > Export Chart/Data driven like a user through the real
// main window and the real wizards: the scan's chart and the instruments checked in its results,
// the export files of chart data, image and views byte for byte, and the screen restored after
// both, finished or cancelled.
#include "FrameTestSupport.h"

#include "../model/ModelTestSupport.h"
#include "chart/ChartDataSources.h"
#include "core/platform/Folders.h"
#include "core/ui/Cursor.h"
#include "data/DataSourceRecreate.h"
#include "data/FileModule.h"
#include "data/FileObject.h"
#include "data/InstType.h"
#include "orders/AlertFormNew.h"
#include "programs/exampledata/ExampleSeries.h"
#include "wizards/export/WizExport.h"
#include "wizards/scan/WizScan.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace corv;
using namespace corv::test;

namespace {

// The chart calls of the two commands, recorded (the image and view exports run on the chart).
class ScanExportCalls : public RecordingChartCalls {
public:
    void zzz_addremovechartpages(Graph_Window& g, const rt::Collection& instruments) override
    {
        QStringList tickers;
        for (const rt::Variant& v : instruments)
            tickers << InstType::record(v.toLong()).Symbol;
        calls << "zzz_addremovechartpages " + nameOf(g) + " [" + tickers.join(',') + "]";
        ChartCalls::zzz_addremovechartpages(g, instruments);
    }
    void ExportImage(Graph_Window& g, int16_t bitmap, int32_t x, int32_t y, const QString& file) override
    {
        calls << QStringLiteral("ExportImage %1 %2 %3 \"%4\"").arg(bitmap).arg(x).arg(y).arg(QFileInfo(file).fileName());
        ChartCalls::ExportImage(g, bitmap, x, y, file);
    }
};

// A click near the button's left end, where a radio button's or check box's own mark is.
void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2)); }

void selectRows(QListWidget* list, const QStringList& startsWith, bool check)
{
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem* item = list->item(i);
        for (const QString& s : startsWith)
            if (item->text().startsWith(s + '\t') || item->text() == s) {
                if (check)
                    item->setCheckState(Qt::Checked);
                else
                    item->setSelected(true);
            }
    }
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class ScanExportTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        calls = std::make_shared<ScanExportCalls>();
        chart = calls;
        ctx.context().setService<ChartCalls>(calls);
        load();
        calls->main = main.get();
    }

    // The alerts and orders window, its menu item checked, shown.
    AlertFormNew* alertsShown()
    {
        if (!main->Chart_AlertWindow_MenuItem->isChecked())
            main->Chart_AlertWindow_MenuItem_Click();
        return AlertFormNew::current();
    }

    std::shared_ptr<ScanExportCalls> calls;
};

// ---- Scan Ticker Symbols

class ScanTest : public ScanExportTest {
protected:
    void SetUp() override
    {
        ScanExportTest::SetUp();
        QString failed;
        ASSERT_EQ(exampledata::writeAll(platform::Folders::AppPath(), failed), 13) << failed.toStdString();
        FileModule::SetDefaultFiles();
        ASSERT_GE(InstType::instCount(), 2);
        first = InstType::record(1).Symbol;
        second = InstType::record(2).Symbol;
    }
    QString first, second;
};

TEST_F(ScanTest, FinishedScanAddsTheCheckedInstrumentsAsPagesOfItsChart)
{
    AlertFormNew* alerts = alertsShown();
    bool alertsHiddenDuring = false;
    whenModalShows<WizScan>([&](WizScan* w) {
        alertsHiddenDuring = !alerts->isVisible();
        EXPECT_EQ(w->windowTitle(), "Ticker Symbol Scanning Wizard");
        // Next without a ticker symbol is refused with a message.
        click(w->NextBtn);
        EXPECT_EQ(boxes->prompts(), QStringList({"Please select at least one ticker symbol to scan."}));
        EXPECT_EQ(boxes->calls.back().title, "Ticker Symbol Scanning Wizard");
        selectRows(w->Instrument_List, {first, second}, false);
        click(w->NextBtn);
        EXPECT_TRUE(w->Results_List->isVisible()) << "the scan's own pages come straight to its results";
        EXPECT_EQ(w->NextBtn->text(), "&Finished");
        EXPECT_EQ(w->Results_List->count(), 2);
        selectRows(w->Results_List, {second}, true);
        click(w->NextBtn);
    });
    item("File_ScanTickerSymbols")->trigger();
    EXPECT_TRUE(alertsHiddenDuring);
    ASSERT_EQ(main->chartWindows().size(), 1);
    Graph_Window* g = main->chartWindows()[0];
    const QString name = first + ", " + second;
    EXPECT_EQ(g->windowTitle(), name);
    EXPECT_FALSE(g->IgnoreRealTimeUpdates);
    EXPECT_TRUE(calls->calls.contains("zzz_addremovechartpages " + name + " [" + second + "]")) << calls->calls.join('\n').toStdString();
    // The chart keeps the checked instrument's page only.
    EXPECT_EQ(g->Files.count(), 1);
    EXPECT_EQ(g->DataClusters.count(), 1);
    EXPECT_TRUE(alerts->isVisible());
    EXPECT_EQ(ui::mousePointer(), ui::vbDefault);
}

TEST_F(ScanTest, FinishedWithNothingCheckedHandsAnEmptyCollection)
{
    whenModalShows<WizScan>([&](WizScan* w) {
        selectRows(w->Instrument_List, {first}, false);
        click(w->NextBtn);
        click(w->NextBtn);
    });
    item("File_ScanTickerSymbols")->trigger();
    ASSERT_EQ(main->chartWindows().size(), 1);
    EXPECT_TRUE(calls->calls.contains("zzz_addremovechartpages " + first + " []"));
    EXPECT_EQ(main->chartWindows()[0]->instruments, std::vector<int32_t>({1})) << "the last page stays";
}

TEST_F(ScanTest, TheScansCallMakesTheInstrumentsThePagesOfTheChart)
{
    ObjectModule::RegisterDataSourceRecreation(); // as the program's start does
    Graph_Window* g = main->newChartWindow();
    ASSERT_EQ(g->Setup({1}, 6.0, 0), 1);
    rt::Collection instruments;
    instruments.add(rt::Variant::fromLong(2));
    instruments.add(rt::Variant::fromLong(1));

    chartCalls().zzz_addremovechartpages(*g, instruments);

    // The second instrument's page is a copy of page 1's node graph on its own data source.
    ASSERT_EQ(g->Files.count(), 2);
    ASSERT_EQ(g->DataClusters.count(), 2);
    EXPECT_EQ(chartsources::symbolOf(g->Files.item(1)), first);
    EXPECT_EQ(chartsources::symbolOf(g->Files.item(2)), second);
    const auto& page1 = g->DataClusters.item(1);
    const auto& page2 = g->DataClusters.item(2);
    ASSERT_GT(page1->NumberInputs(), 0);
    EXPECT_EQ(page2->NumberInputs(), page1->NumberInputs());
    for (int16_t i = 1; i <= page2->NumberInputs(); ++i) {
        // The copy's nodes use the page's own (shared) data source.
        EXPECT_EQ(page2->InputSource(rt::Variant::fromInteger(i))->Source.get(), g->Files.item(2).get());
        EXPECT_EQ(page2->InputUniqueName(i), page1->InputUniqueName(i));
    }
    EXPECT_EQ(g->datanumber, 1);
    EXPECT_TRUE(g->ChangesMade);
}

TEST_F(ScanTest, CancelledScanAddsNothingAndRestoresTheScreen)
{
    struct Row {
        const char* name;
        bool scanFirst;
        bool alertsChecked;
    } rows[] = {{"cancelled on the first page", false, true},
                {"cancelled on the results", true, true},
                {"alerts window not checked", true, false}};
    // With a chart open, the menu update keeps the alerts and orders window.
    openChart("A");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        AlertFormNew* alerts = alertsShown();
        if (!row.alertsChecked) {
            main->Chart_AlertWindow_MenuItem_Click();
            alerts->hide();
        }
        calls->calls.clear();
        bool visibleDuring = true;
        whenModalShows<WizScan>([&](WizScan* w) {
            visibleDuring = alerts->isVisible();
            if (row.scanFirst) {
                selectRows(w->Instrument_List, {first}, false);
                click(w->NextBtn);
                EXPECT_EQ(main->chartWindows().size(), 2) << "the scan built its chart";
            }
            click(w->Cancelbtn);
        });
        item("File_ScanTickerSymbols")->trigger();
        QApplication::processEvents();
        EXPECT_FALSE(visibleDuring);
        EXPECT_EQ(main->chartWindows().size(), 1) << "the scan's chart is closed";
        EXPECT_FALSE(calls->calls.join('\n').contains("zzz_addremovechartpages"));
        EXPECT_EQ(alerts->isVisible(), row.alertsChecked) << main->Chart_AlertWindow_MenuItem->isChecked();
        EXPECT_EQ(ui::mousePointer(), ui::vbDefault);
    }
}

// ---- Export Chart/Data

// A chart of three pages (ACME, BOLT, CRUX): each page's cluster has the page's close and a second
// series; the values of page p are p*10 + row and p*100 + row on four daily bars, of which the
// chart has loaded the middle two.
class ExportTest : public ScanExportTest {
protected:
    void SetUp() override
    {
        ScanExportTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        QORTEX1::globals().ListSeparator = ",";
        g = openChart("Three");
        const std::vector<double> dates{36893, 36894, 36895, 36896}; // 2001-01-02 .. 2001-01-05
        const QStringList symbols{"ACME", "BOLT", "CRUX"};
        for (int p = 1; p <= 3; ++p) {
            auto file = std::make_shared<FileObject>();
            file->Symbol = symbols[p - 1];
            std::vector<float> close, other;
            for (int r = 1; r <= 4; ++r) {
                close.push_back(float(p * 10 + r));
                other.push_back(float(p * 100 + r));
            }
            auto source = node<SourceNode>(symbols[p - 1], dates, std::vector<std::vector<float>>{close, other},
                                           QStringList{"Close", "Average"});
            auto page = std::make_shared<datacluster>();
            page->Setup(-1, 6.0, 0);
            page->AddInput(source->ref(1, source), QString(), 0, 0);
            page->AddInput(source->ref(2, source), QString(), 0, 0);
            g->DataClusters.add(page);
            g->Files.add(file);
            sources.push_back(source);
        }
        g->datanumber = 2;
        g->GraphSeriesHost::data = g->DataClusters.item(2);
        g->ActualfirstDateLoaded = 36894;
        g->ActuallastDateLoaded = 36895;
    }

    QString at(const QString& name) const { return dir.path() + "/" + name; }

    // Runs the export wizard: the choice `option`, then whatever `pages` does on the later pages.
    void exportWith(int option, const std::function<void(WizExport*)>& pages)
    {
        whenModalShows<WizExport>([option, pages](WizExport* w) {
            click(w->ExportOption[size_t(option)]);
            click(w->NextBtn);
            pages(w);
        });
        item("Tools_DataExport_Menuitem")->trigger();
        QApplication::processEvents();
    }

    // The data page: the listed items chosen; the separator; the destination, then Finish.
    static void chooseData(WizExport* w, const QStringList& items, int separator, const QString& file)
    {
        EXPECT_TRUE(w->Data_List->isVisible());
        selectRows(w->Data_List, items, false);
        click(w->NextBtn);
        click(w->Separator_Option[size_t(separator)]);
        click(w->NextBtn);
        destination(w, file);
    }
    static void destination(WizExport* w, const QString& file)
    {
        if (file.isEmpty())
            click(w->Clipboard_Check);
        else
            w->FileName_Text->setText(file);
        EXPECT_EQ(w->NextBtn->text(), "&Finished") << w->wizardobj->CurrentTopic;
        click(w->NextBtn);
    }

    QTemporaryDir dir;
    Graph_Window* g = nullptr;
    std::vector<std::shared_ptr<SourceNode>> sources;
};

TEST_F(ExportTest, DataOfTheCurrentPageOverTheLoadedDates)
{
    exportWith(0, [&](WizExport* w) {
        ASSERT_EQ(w->Data_List->count(), 2);
        EXPECT_EQ(w->Data_List->item(0)->text() + "|" + w->Data_List->item(1)->text(), "BOLT Close|BOLT Average");
        // Next without a data item is refused.
        click(w->NextBtn);
        EXPECT_EQ(boxes->prompts(), QStringList({"Please select at least one data item to export."}));
        EXPECT_EQ(boxes->calls.back().title, "Chart / Data Export");
        chooseData(w, {"BOLT Close", "BOLT Average"}, 1, at("page.txt"));
    });
    EXPECT_EQ(readAll(at("page.txt")), QByteArray("\"Date\"\t\"BOLT Close\"\t\"BOLT Average\"\r\n"
                                                  "1/3/2001\t22\t202\r\n"
                                                  "1/4/2001\t23\t203\r\n"));
    EXPECT_EQ(g->DataClusters.item(2)->NumberInputs(), 2) << "the chart is unchanged";
    EXPECT_EQ(ui::mousePointer(), ui::vbDefault);
}

TEST_F(ExportTest, DataOfEveryPageInItsOwnFile)
{
    exportWith(1, [&](WizExport* w) { chooseData(w, {"BOLT Average"}, 0, at("pages.csv")); });
    const QStringList symbols{"ACME", "BOLT", "CRUX"};
    for (int p = 1; p <= 3; ++p) {
        SCOPED_TRACE(p);
        const QByteArray expected = "\"Date\",\"" + symbols[p - 1].toLatin1() + " Average\"\r\n1/3/2001," + QByteArray::number(p * 100 + 2) +
                                    "\r\n1/4/2001," + QByteArray::number(p * 100 + 3) + "\r\n";
        EXPECT_EQ(readAll(at("pages_" + symbols[p - 1] + ".csv")), expected);
    }
    EXPECT_FALSE(QFile::exists(at("pages.csv")));
}

TEST_F(ExportTest, DataOfAllPagesInOneFileLedByEachPagesSymbol)
{
    exportWith(2, [&](WizExport* w) { chooseData(w, {"BOLT Average"}, 2, at("all.txt")); });
    EXPECT_EQ(readAll(at("all.txt")), QByteArray("\"Ticker Symbol\" \"Date\" \"ACME Average\"\r\n"
                                                 "\"ACME\" 1/3/2001 102\r\n"
                                                 "\"ACME\" 1/4/2001 103\r\n"
                                                 "\"BOLT\" 1/3/2001 202\r\n"
                                                 "\"BOLT\" 1/4/2001 203\r\n"
                                                 "\"CRUX\" 1/3/2001 302\r\n"
                                                 "\"CRUX\" 1/4/2001 303\r\n"));
}

TEST_F(ExportTest, DataToTheClipboard)
{
    exportWith(0, [&](WizExport* w) { chooseData(w, {"BOLT Close"}, 0, QString()); });
    EXPECT_EQ(QApplication::clipboard()->text(), "\"Date\"\t\"BOLT Close\"\r1/3/2001\t22\r1/4/2001\t23\r");
}

TEST_F(ExportTest, ChartImageAsBitmapAndMetafile)
{
    // A 640 x 480 bitmap to a file: the data page is skipped.
    exportWith(3, [&](WizExport* w) {
        EXPECT_FALSE(w->Data_List->isVisible());
        EXPECT_TRUE(w->Width_Text->isVisible());
        click(w->Bitmap_Option);
        w->Width_Text->setText("640");
        w->Height_Text->setText("480");
        click(w->NextBtn);
        destination(w, at("chart.png"));
    });
    const QImage image(at("chart.png"));
    EXPECT_EQ(image.size(), QSize(640, 480));

    // A metafile of 2 x 1 inches (5080 x 2540 hundredths of a millimetre) to a file.
    exportWith(3, [&](WizExport* w) {
        w->Width_Text->setText("2");
        w->Height_Text->setText("1");
        click(w->NextBtn);
        destination(w, at("chart.svg"));
    });
    const QByteArray svg = readAll(at("chart.svg"));
    EXPECT_TRUE(svg.contains("<svg")) << svg.left(200).toStdString();

    // A 640 x 480 bitmap to the clipboard.
    exportWith(3, [&](WizExport* w) {
        click(w->Bitmap_Option);
        w->Width_Text->setText("640");
        w->Height_Text->setText("480");
        click(w->NextBtn);
        destination(w, QString());
    });
    EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(640, 480));
    EXPECT_EQ(calls->calls.filter("ExportImage"),
              QStringList({"ExportImage -1 640 480 \"chart.png\"", "ExportImage 0 5080 2540 \"chart.svg\"",
                           "ExportImage -1 640 480 \"\""}));

    // A size of 0 is refused.
    exportWith(3, [&](WizExport* w) {
        w->Width_Text->setText("0");
        click(w->NextBtn);
        EXPECT_EQ(boxes->prompts().last(), "Please enter a width and a height above 0.");
        click(w->Cancelbtn);
    });
}

TEST_F(ExportTest, SpreadsheetViewsToAFile)
{
    g->SnapShotSpread->setColumnCount(3);
    g->SnapShotSpread->setRowCount(2);
    g->SnapShotSpread->setHorizontalHeaderLabels({"Sym", "Last", "Chg"});
    const char* cells[2][3] = {{"ACME", "11.5", "N/A"}, {"BOLT", "22", "-1"}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            g->SnapShotSpread->setItem(r, c, new QTableWidgetItem(QString::fromLatin1(cells[r][c])));
    exportWith(4, [&](WizExport* w) {
        click(w->Separator_Option[1]);
        click(w->NextBtn);
        // No file and no clipboard is refused.
        click(w->NextBtn);
        EXPECT_EQ(boxes->prompts().last(), "Please enter the name of the file to export to.");
        destination(w, at("snap.txt"));
    });
    EXPECT_EQ(readAll(at("snap.txt")), QByteArray("Sym\tLast\tChg\r\nACME\t11.5\t*\r\nBOLT\t22\t-1\r\n"));
}

TEST_F(ExportTest, CancelledExportChangesNothingAndRestoresTheScreen)
{
    AlertFormNew* alerts = alertsShown();
    bool hiddenDuring = false;
    exportWith(0, [&](WizExport* w) {
        hiddenDuring = !alerts->isVisible();
        selectRows(w->Data_List, {"BOLT Average"}, false);
        click(w->NextBtn);
        click(w->Cancelbtn);
    });
    EXPECT_TRUE(hiddenDuring);
    EXPECT_TRUE(alerts->isVisible());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    EXPECT_EQ(ui::mousePointer(), ui::vbDefault);
}

} // namespace
