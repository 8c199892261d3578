// The File menu driven like a user through the real main window: charts saved, closed and
// reopened from the recent files, workspaces saved and reopened at their places, Open with its
// messages, e-mail through a recording mail launcher.
#include "FrameTestSupport.h"

#include "../dialogs/DialogTestSupport.h"
#include "core/platform/Folders.h"
#include "core/rt/Clock.h"
#include "data/FileModule.h"
#include "programs/exampledata/ExampleSeries.h"
#include "wizards/WizChart.h"
#include "wizards/WizChartRules.h"
#include "core/rt/Format.h"
#include "dialogs/FileDialog.h"
#include "dialogs/PrintDialog.h"
#include "dialogs/ReportPrinter.h"
#include "core/settings/RecentFiles.h"
#include "core/ui/Cursor.h"
#include "core/ui/Twips.h"
#include "mainwindow/FileCommandRules.h"
#include "mainwindow/MailLauncher.h"
#include "mainwindow/WorkspaceFile.h"

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTreeWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace corv;
using namespace corv::test;

namespace {

// Chart files are written by the chart window itself; opening one names the chart after it.
class FileChartCalls : public RecordingChartCalls {
public:
    bool FileSave(Graph_Window& g, const QString& f) override { return ChartCalls::FileSave(g, f); }
    void PrintImage(Graph_Window& g) override { calls << "PrintImage " + nameOf(g); }
    // A chart named "restored..." takes a restored template's record for one of its custom
    // indicators while it loads; one named "broken..." does not open.
    bool FileOpen(Graph_Window& g, const QString& file, const QString& symbol, bool showFlag, bool notExporting) override
    {
        const QString name = QFileInfo(file).completeBaseName();
        if (name.startsWith("broken"))
            return false;
        if (name.startsWith("restored"))
            QORTEX1::globals().GlobalIndicatorRestoredFlag = true;
        return RecordingChartCalls::FileOpen(g, file, symbol, showFlag, notExporting);
    }
    void zzz_Graph_Update(Graph_Window& g, bool data, bool instrument, bool subgraph, bool retrain,
                          const QString& text) override
    {
        calls << QStringLiteral("zzz_Graph_Update %1 %2 %3 %4 %5 \"%6\"")
                     .arg(nameOf(g))
                     .arg(data)
                     .arg(instrument)
                     .arg(subgraph)
                     .arg(retrain)
                     .arg(text);
    }
};

// The printer as the print command's text reports reach it: each printed line with its underline.
class LinePrinter : public ReportPrinter {
public:
    QStringList lines;
    int documents = 0;
    int16_t orient = 1;
    bool underline = false;
    QString line;
    QStringList printerNames() override { return {"Laser"}; }
    QString currentPrinter() override { return "Laser"; }
    void selectPrinter(int) override {}
    void followDefaultPrinter() override {}
    int16_t orientation() override { return orient; }
    void setOrientation(int16_t o) override { orient = o; }
    bool printSetup(QWidget*) override { return false; }
    void setFontName(const QString& n) override { lines << "font " + n; }
    void setFontSize(int16_t s) override { lines << "size " + QString::number(s); }
    void setUnderline(bool on) override { underline = on; }
    double currentX() override { return 0; }
    void setCurrentX(double) override {}
    double textWidth(const QString& t) override { return t.size(); }
    void print(const QString& t, bool endLine) override
    {
        line += t;
        if (endLine) {
            lines << (underline ? "_" : "") + line;
            line.clear();
        }
    }
    void endDoc() override { ++documents; }
};

class RecordingMail : public MailLauncher {
public:
    QStringList runs;
    Result answer;
    Result run(const QString& program, const QStringList& arguments) override
    {
        runs << program + " " + arguments.join('|');
        return answer;
    }
};

void typeAndAccept(QFileDialog* d, const QString& text)
{
    auto* name = d->findChild<QLineEdit*>("fileNameEdit");
    name->setText(text);
    QTest::keyClick(name, Qt::Key_Return);
}

class MainformFileTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        files = std::make_shared<FileChartCalls>();
        chart = files;
        ctx.context().setService<ChartCalls>(files);
        mail = std::make_shared<RecordingMail>();
        ctx.context().setService<MailLauncher>(mail);
        load();
    }
    QString at(const QString& name) const { return dir.filePath(name); }
    // A menu item picked by the user: the menus are up to date with the active chart first.
    void trigger(const char* name)
    {
        main->menu_update();
        ASSERT_TRUE(item(name)->isEnabled()) << name;
        item(name)->trigger();
    }
    QMdiSubWindow* frameOf(Graph_Window* g) { return qobject_cast<QMdiSubWindow*>(g->parentWidget()); }

    QTemporaryDir dir;
    std::shared_ptr<FileChartCalls> files;
    std::shared_ptr<RecordingMail> mail;
};

} // namespace

TEST_F(MainformFileTest, SaveAsCloseAndOpenFromTheRecentFiles)
{
    Graph_Window* g = openChart("Gold");
    g->GraphName = "Gold";
    g->ChangesMade = true;
    onNextModal<QFileDialog>([&](QFileDialog* d) { typeAndAccept(d, at("Gold")); });
    trigger("File_SaveAs");
    ASSERT_TRUE(QFileInfo(at("Gold.cht")).isFile()) << boxes->prompts().join("|").toStdString() << g->GraphFileName.toStdString();
    EXPECT_EQ(g->GraphFileName, at("Gold.cht"));
    EXPECT_FALSE(g->ChangesMade);
    EXPECT_FALSE(Qortex2::globals().FileSave_SaveDataValuesFlag);
    EXPECT_FALSE(main->EmailSaveDataValuesFlag);

    // Close asks nothing for a saved chart; its file heads the recent files.
    trigger("File_Close");
    QApplication::processEvents();
    EXPECT_TRUE(main->chartWindows().isEmpty());
    EXPECT_EQ(QORTEX1::globals().recentfile[0], at("Gold.cht"));

    main->File_RecentFile_MenuItem[0]->trigger();
    ASSERT_EQ(main->chartWindows().size(), 1);
    EXPECT_EQ(main->chartWindows()[0]->GraphFileName, at("Gold.cht"));
    EXPECT_EQ(main->ChartCount, 1);
    EXPECT_TRUE(boxes->calls.empty());

    // A recent file that has gone is reported with its single ampersand.
    QORTEX1::globals().recentfile[1] = dir.path() + "/A&&B.cht";
    main->File_RecentFile_MenuItem_Click(1);
    ASSERT_EQ(boxes->calls.size(), 1u);
    EXPECT_EQ(boxes->calls[0].prompt, "The file '" + dir.path() + "/A&B.cht' does not exist.  The file may have been "
                                      "deleted or moved to a different path since it was last used by Corvane Trader.");
    EXPECT_EQ(boxes->calls[0].buttons, ui::vbInformation);
    EXPECT_EQ(main->chartWindows().size(), 1);
}

TEST_F(MainformFileTest, CloseRunsTheWorkspaceAndChartQuestionsAndCancelKeepsTheChart)
{
    Graph_Window* g = openChart("Gold");
    g->GraphName = "Gold";
    g->ChangesMade = true;
    main->CurrentWorkspaceName = at("W.wrk");
    main->CurrentWorkspaceChangesMade = true;
    boxes->answers = {ui::vbCancel};
    trigger("File_Close");
    QApplication::processEvents();
    ASSERT_EQ(main->chartWindows().size(), 1);
    EXPECT_EQ(boxes->prompts(), QStringList({"Save changes to the workspace '" + at("W.wrk") + "'?"}));
    EXPECT_EQ(boxes->calls[0].buttons, ui::vbYesNoCancel + ui::vbQuestion);
    EXPECT_EQ(ui::mousePointer(), ui::vbDefault);

    // No to both: the chart closes unsaved and the workspace is asked about only once.
    boxes->calls.clear();
    boxes->answers = {ui::vbNo, ui::vbNo};
    trigger("File_Close");
    QApplication::processEvents();
    EXPECT_TRUE(main->chartWindows().isEmpty());
    EXPECT_EQ(boxes->prompts(), QStringList({"Save changes to the workspace '" + at("W.wrk") + "'?", "Save changes to 'Gold'?"}));
    EXPECT_FALSE(main->CurrentWorkspaceChangesMade);
}

TEST_F(MainformFileTest, AWorkspaceOfThreeChartsIsSavedAndReopenedAtItsPlaces)
{
    QList<QRect> places = {QRect(0, 0, 300, 200), QRect(40, 30, 320, 210), QRect(80, 60, 280, 190)};
    for (int i = 0; i < 3; ++i) {
        const QString name = QStringLiteral("C%1").arg(i);
        ASSERT_TRUE(writeAll(at(name + ".cht"), "x"));
        Graph_Window* g = openChart(name);
        g->GraphFileName = at(name + ".cht");
        frameOf(g)->showNormal(); // the first chart window opens maximised
        frameOf(g)->setGeometry(places[i]);
    }
    main->lastarrange = 2;
    onNextModal<QFileDialog>([&](QFileDialog* d) { typeAndAccept(d, at("Three")); });
    trigger("File_SaveWorkspace");
    ASSERT_TRUE(QFileInfo(at("Three.wrk")).isFile());
    EXPECT_EQ(main->CurrentWorkspaceName, at("Three.wrk"));
    const QByteArray bytes = readAll(at("Three.wrk"));
    EXPECT_EQ(bytes.size(), 34 + 32 * 3 + 3 * at("C0.cht").toLocal8Bit().size());

    // Moved with its charts to another folder, it finds them beside itself.
    QTemporaryDir moved;
    for (const char* n : {"C0.cht", "C1.cht", "C2.cht", "Three.wrk"})
        ASSERT_TRUE(QFile::rename(at(n), moved.filePath(n)));
    main->lastarrange = 0;
    main->CurrentWorkspaceChangesMade = false;
    ASSERT_TRUE(main->WorkSpaceOpen(moved.filePath("Three.wrk")));
    const QList<Graph_Window*> charts = main->chartWindows();
    ASSERT_EQ(charts.size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(charts[i]->GraphFileName, moved.filePath(QStringLiteral("C%1.cht").arg(i)));
        // The MDI area's own placement of a new window comes first; the saved place follows it.
        CORV_WAIT_FOR(frameOf(charts[i])->geometry() == places[i], 2000);
        EXPECT_EQ(frameOf(charts[i])->geometry(), places[i]);
    }
    EXPECT_EQ(main->lastarrange, 2);
    EXPECT_EQ(main->CurrentWorkspaceName, moved.filePath("Three.wrk"));
    EXPECT_TRUE(boxes->calls.empty());

    // A changed workspace asks once before the first chart closes.
    main->CurrentWorkspaceChangesMade = true;
    boxes->answers = {ui::vbNo};
    trigger("File_CloseAll");
    EXPECT_EQ(boxes->prompts(), QStringList({"Save changes to the workspace '" + moved.filePath("Three.wrk") + "'?"}));
    // The workspace enters the recent files; its chart windows, placed by the workspace, do not.
    EXPECT_EQ(QORTEX1::globals().recentfile[0], moved.filePath("Three.wrk"));
    for (const QString& entry : QORTEX1::globals().recentfile)
        EXPECT_FALSE(entry.startsWith(moved.path() + "/C")) << entry.toStdString();
}

TEST_F(MainformFileTest, ADamagedWorkspaceOpensWhatItCanAndNamesTheRest)
{
    WorkspaceFile::Workspace ws;
    for (const char* n : {"A.cht", "B.cht"}) {
        ASSERT_TRUE(writeAll(at(n), "x"));
        ws.charts.push_back({at(n), 0, 0, 3000, 2000, 0});
    }
    const QByteArray whole = WorkspaceFile::encode(ws);
    ASSERT_TRUE(writeAll(at("Cut.wrk"), whole.left(whole.size() - 10)));
    EXPECT_TRUE(main->WorkSpaceOpen(at("Cut.wrk")));
    ASSERT_EQ(main->chartWindows().size(), 1);
    ASSERT_EQ(boxes->calls.size(), 1u);
    EXPECT_EQ(boxes->calls[0].prompt,
              FileCommandRules::workspaceDamagedText(at("Cut.wrk"), "cell 16 of 17: " + boxes->calls[0].prompt.section("cell 16 of 17: ", 1).section(")", 0, 0), {at("B.cht")}));
    EXPECT_TRUE(boxes->calls[0].prompt.endsWith("These charts could not be opened:\r" + at("B.cht")));
    EXPECT_TRUE(main->CurrentWorkspaceName.isEmpty()); // not current: nothing writes over it
    EXPECT_EQ(readAll(at("Cut.wrk")), whole.left(whole.size() - 10));

    boxes->calls.clear();
    main->WorkSpaceOpen(at("None.wrk"));
    ASSERT_EQ(boxes->calls.size(), 1u);
    EXPECT_EQ(boxes->calls[0].prompt, "Could not find the workspace file '" + at("None.wrk")
                                          + "'.  Please check that the path and filename are specified correctly.");
    EXPECT_EQ(boxes->calls[0].buttons, ui::vbQuestion);
}

TEST_F(MainformFileTest, OpenTakesChartsAndWorkspacesAndRefusesOtherNames)
{
    ASSERT_TRUE(writeAll(at("a.CHT"), "x"));
    ASSERT_TRUE(writeAll(at("notes.txt"), "x"));
    QORTEX1::globals().LastPath.clear();
    onNextModal<QFileDialog>([&](QFileDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Open");
        d->setDirectory(dir.path());
        typeAndAccept(d, "\"a.CHT\" \"notes.txt\"");
    });
    trigger("File_Open");
    EXPECT_EQ(main->chartWindows().size(), 1);
    EXPECT_EQ(main->ChartCount, 1);
    EXPECT_EQ(QORTEX1::globals().LastPath, dir.path());
    ASSERT_EQ(boxes->calls.size(), 1u);
    EXPECT_EQ(boxes->calls[0].prompt, FileCommandRules::notAChartOrWorkspaceText());
    EXPECT_EQ(boxes->calls[0].title, "Corvane Trader");
    EXPECT_EQ(ui::mousePointer(), ui::vbDefault);

    // Cancelled with no folder yet: the charts folder becomes the first folder.
    QORTEX1::globals().LastPath.clear();
    onNextModal<QFileDialog>([](QFileDialog* d) { QTest::keyClick(d, Qt::Key_Escape); });
    trigger("File_Open");
    EXPECT_EQ(QORTEX1::globals().LastPath, platform::Folders::AppPath() + "/charts");
}

TEST_F(MainformFileTest, OpenRefreshesTheChartOpenedLastWhenAnIndicatorTookARestoredTemplate)
{
    const QStringList refreshPlain = {"zzz_graph_OBJ_RefreshNames plain 1", "zzz_Graph_Update plain 0 1 0 1 \"\""};
    const struct {
        const char* name;
        const char* selection;
        QStringList refresh;
        bool flagAfter;
    } rows[] = {
        {"the last of several charts, once", "\"restored1.cht\" \"restored2.cht\" \"plain.cht\"", refreshPlain, false},
        {"no indicator restored", "\"plain.cht\"", {}, false},
        {"the last chart did not open", "\"restored1.cht\" \"broken.cht\"", {}, true},
        {"an unrecognised name after the chart", "\"plain.cht\" \"restored1.cht\" \"notes.txt\"",
         {"zzz_graph_OBJ_RefreshNames restored1 1", "zzz_Graph_Update restored1 0 1 0 1 \"\""}, false},
    };
    for (const char* f : {"restored1.cht", "restored2.cht", "plain.cht", "broken.cht", "notes.txt"})
        ASSERT_TRUE(writeAll(at(f), "x"));
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        QORTEX1::globals().GlobalIndicatorRestoredFlag = false;
        files->calls.clear();
        onNextModal<QFileDialog>([&](QFileDialog* d) {
            d->setDirectory(dir.path());
            typeAndAccept(d, r.selection);
        });
        trigger("File_Open");
        QStringList refresh;
        for (const QString& c : files->calls)
            if (c.startsWith("zzz_"))
                refresh << c;
        EXPECT_EQ(refresh, r.refresh);
        EXPECT_EQ(QORTEX1::globals().GlobalIndicatorRestoredFlag, r.flagAfter);
    }
}

TEST_F(MainformFileTest, ARecentChartWhoseIndicatorTookARestoredTemplateIsSetUpAgain)
{
    ASSERT_TRUE(writeAll(at("restored1.cht"), "x"));
    QORTEX1::globals().GlobalIndicatorRestoredFlag = false;
    QORTEX1::RecentFileUpdate(at("restored1.cht"));
    files->calls.clear();
    main->File_RecentFile_MenuItem_Click(0);
    QStringList refresh;
    for (const QString& c : files->calls)
        if (c.startsWith("zzz_"))
            refresh << c;
    EXPECT_EQ(refresh, QStringList({"zzz_graph_OBJ_RefreshNames restored1 1", "zzz_Graph_Update restored1 0 1 0 1 \"\""}));
    EXPECT_FALSE(QORTEX1::globals().GlobalIndicatorRestoredFlag);
}

TEST_F(MainformFileTest, EmailHandsTheChartOrItsDataCopyToTheMailProgram)
{
    ASSERT_TRUE(writeAll(at("Gold.cht"), "x"));
    Graph_Window* g = openChart("Gold");
    g->GraphFileName = at("Gold.cht");
    g->GraphName = "Gold.cht";
    boxes->answers = {ui::vbNo};
    trigger("File_Email");
    ASSERT_EQ(mail->runs.size(), 1);
    EXPECT_EQ(mail->runs[0], "xdg-email --subject|Corvane Trader Chart|--body|(type email message here)|--attach|"
                                 + at("Gold.cht"));
    EXPECT_EQ(boxes->prompts(), QStringList({FileCommandRules::emailDataQuestion()}));

    // Yes writes a copy with the data values and attaches it; the chart keeps its own file.
    boxes->calls.clear();
    boxes->answers = {ui::vbYes, ui::vbOK};
    mail->answer = {MailLauncher::Outcome::NotInstalled, 0};
    trigger("File_Email");
    const QString copy = at("Gold (data saved).cht");
    EXPECT_TRUE(QFileInfo(copy).isFile());
    EXPECT_TRUE(mail->runs[1].endsWith("|--attach|" + copy));
    EXPECT_EQ(g->GraphFileName, at("Gold.cht"));
    EXPECT_TRUE(main->EmailSaveDataValuesFlag);
    ASSERT_EQ(boxes->calls.size(), 2u);
    EXPECT_EQ(boxes->calls[1].prompt,
              "No desktop mail program could be started to send the chart (the program xdg-email is not installed).\r\r"
              "You should email your chart manually by loading your email client, creating a new email message and "
              "attaching the chart " + copy + " to the email message.");

    // A chart never saved must be saved first; cancelling Save As ends the command.
    Graph_Window* n = openChart("New");
    n->ChangesMade = true;
    boxes->calls.clear();
    boxes->answers = {ui::vbOK};
    onNextModal<QFileDialog>([](QFileDialog* d) { QTest::keyClick(d, Qt::Key_Escape); });
    trigger("File_Email");
    EXPECT_EQ(boxes->prompts(), QStringList({"You must first save the chart before it can be emailed."}));
    EXPECT_EQ(mail->runs.size(), 2);
}

TEST_F(MainformFileTest, PrintSetupSaysItHasNoFunction)
{
    main->File_Print_Setup_Click();
    ASSERT_EQ(boxes->calls.size(), 1u);
    EXPECT_EQ(boxes->calls[0].prompt, "This menuitem is not functional in the current version");
    EXPECT_EQ(boxes->calls[0].buttons, ui::vbExclamation);
}

TEST_F(MainformFileTest, PrintSendsTheChartAndThenTheSelectedReportsToThePrinter)
{
    auto printer = std::make_shared<LinePrinter>();
    setReportPrinter(printer);
    rt::installFakeClock(46000.5);
    Graph_Window* g = openChart("Gold");
    g->SnapShotFlag = -1;
    g->HistoricalFlag = -1;
    QStringList offered;
    onNextModal<PrintDialog>([&](PrintDialog* d) {
        for (int i = 0; i < d->List1->count(); ++i)
            offered << d->List1->item(i)->text();
        d->List1->item(1)->setCheckState(Qt::Checked); // the chart (preselected) and the snapshot view
        QTest::mouseClick(d->OK, Qt::LeftButton);
    });
    trigger("File_Print");
    EXPECT_EQ(offered, QStringList({"Chart View", "Snapshot View", "Historical View"}));
    EXPECT_TRUE(chart->calls.contains("PrintImage Gold"));
    EXPECT_EQ(printer->documents, 1);
    const QStringList expected = {"font Arial", "size 11", "_SNAPSHOT VIEW", "_", "_Gold", "_" + rt::FormatDate(46000.5),
                                  "_", "_"};
    EXPECT_EQ(printer->lines, expected);
    EXPECT_EQ(printer->orient, 1); // the orientation from before the command
    setReportPrinter(nullptr);
}

TEST_F(MainformFileTest, SaveAsTemplateWritesUnderTheTemplateFolderAndBindsTheChart)
{
    ASSERT_TRUE(QDir().mkpath(platform::Folders::AppPath() + "/template"));
    Graph_Window* g = openChart("Gold");
    g->GraphName = "Gold.Cht";
    QString proposed;
    onNextModal<FileDialog>([&](FileDialog* d) {
        proposed = d->Text1->text();
        QTest::mouseClick(d->Command1, Qt::LeftButton);
    });
    trigger("File_SaveAsTemplate");
    const QString path = platform::Folders::AppPath() + "/template/Gold.cht";
    EXPECT_EQ(proposed, "Gold");
    EXPECT_TRUE(QFileInfo(path).isFile());
    EXPECT_EQ(g->GraphFileName, path);
}

TEST_F(MainformFileTest, ExitRefusedByAChartLeavesEveryWindowOpen)
{
    openChart("A");
    Graph_Window* b = openChart("B");
    b->GraphName = "B";
    b->ChangesMade = true;
    main->CurrentWorkspaceName = at("W.wrk");
    main->CurrentWorkspaceChangesMade = true;
    // The workspace question comes with the first chart; B's save question, then its Save As
    // dialog cancelled, refuses the exit.
    boxes->answers = {ui::vbNo, ui::vbYes};
    whenModalShows<QFileDialog>([](QFileDialog* d) { QTest::keyClick(d, Qt::Key_Escape); });
    trigger("Exit_MenuItem");
    QApplication::processEvents();
    EXPECT_EQ(boxes->prompts(), QStringList({"Save changes to the workspace '" + at("W.wrk") + "'?", "Save changes to 'B'?"}));
    EXPECT_EQ(main->chartWindows().size(), 2);
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(QORTEX1::globals().CloseAllFlag);
}

TEST_F(MainformFileTest, NewRunsTheChartWizardAndOpensTheChartItMakes)
{
    QString failed;
    ASSERT_EQ(exampledata::writeAll(platform::Folders::AppPath(), failed), 13) << failed.toStdString();
    FileModule::SetDefaultFiles();

    // Cancelled: no chart, the menus still refreshed.
    whenModalShows<WizChart>([](WizChart* w) { QTest::mouseClick(w->Cancelbtn, Qt::LeftButton); });
    trigger("File_New");
    EXPECT_TRUE(main->chartWindows().isEmpty());
    EXPECT_EQ(main->ChartCount, 0);
    EXPECT_EQ(ui::mousePointer(), ui::vbDefault);

    // "(No Template)", weekly bars, one stock.
    whenModalShows<WizChart>([](WizChart* w) {
        QTreeWidgetItem* none = w->TreeView1->topLevelItem(0);
        QTest::mouseClick(w->TreeView1->viewport(), Qt::LeftButton, {}, w->TreeView1->visualItemRect(none).center());
        QTest::mouseClick(w->NextBtn, Qt::LeftButton);
        QTest::mouseClick(w->SSOption1[WizChartRules::Weekly], Qt::LeftButton);
        QTest::mouseClick(w->NextBtn, Qt::LeftButton);
        for (int i = 0; i < w->Category_List->count(); ++i)
            if (w->Category_List->item(i)->text().startsWith("Stocks"))
                QTest::mouseClick(w->Category_List->viewport(), Qt::LeftButton, {},
                                  w->Category_List->visualItemRect(w->Category_List->item(i)).center());
        QTest::mouseClick(w->NextBtn, Qt::LeftButton);
        QListWidgetItem* first = w->Instrument_List->item(0);
        QTest::mouseClick(w->Instrument_List->viewport(), Qt::LeftButton, {},
                          w->Instrument_List->visualItemRect(first).center());
        QTest::mouseClick(w->NextBtn, Qt::LeftButton);
    });
    trigger("File_New");
    ASSERT_EQ(main->chartWindows().size(), 1);
    EXPECT_EQ(main->ChartCount, 1);
    EXPECT_EQ(main->activeChart(), main->chartWindows()[0]);
    EXPECT_EQ(main->chartWindows()[0]->frequency, 5);
}
