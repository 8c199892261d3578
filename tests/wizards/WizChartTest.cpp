// The new-chart wizard: its page rules (frequency value, bar-size check, first date, texts,
// layout) and runs through its real widgets over the example instruments.
#include "core/AppContext.h"
#include "core/helpers/Frequency.h"
#include "core/helpers/Globals.h"
#include "core/platform/Folders.h"
#include "core/rt/DateTime.h"
#include "core/startup/StartupState.h"
#include "core/ui/MessageBox.h"
#include "core/ui/Twips.h"
#include "data/CatalogueDirectories.h"
#include "data/FileModule.h"
#include "data/InstType.h"
#include "data/MergeObject.h"
#include "model/OutputObjectUtils.h"
#include "programs/exampledata/ExampleSeries.h"
#include "wizards/InstrumentLists.h"
#include "wizards/WizChart.h"

#include "TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace corv;
using namespace corv::WizChartRules;

TEST(WizChartRules, FrequencyValueAndBarSizeCheck)
{
    EXPECT_EQ(pageFrequency(Daily, 14, "abc", false), 6);
    EXPECT_EQ(pageFrequency(Weekly, 14, "5", false), 5);
    EXPECT_EQ(pageFrequency(Monthly, 14, "5", false), 4);
    EXPECT_EQ(pageFrequency(Intraday, 14, "5", false), 14 - 5e-12);
    EXPECT_EQ(pageFrequency(Intraday, 7, "2", false), 7 - 2e-12);
    EXPECT_EQ(pageFrequency(Intraday, 14, "abc", true), 14);

    const QString numeric = "The intraday bar size must be a numeric value.";
    const QString positive = "The intraday bar size must be a numeric value greater than zero.";
    const QString whole = "The intraday bar size must be an integar value.";
    struct Row {
        const char* name;
        Periodicity option;
        int32_t unit;
        const char* text;
        QString message;
    } rows[] = {
        {"daily ignores the text", Daily, 14, "abc", {}},
        {"letters", Intraday, 14, "abc", numeric},
        {"empty", Intraday, 14, "", numeric},
        {"zero", Intraday, 14, "0", positive},
        {"negative", Intraday, 14, "-3", positive},
        {"half minute", Intraday, 14, "2.5", whole},
        {"half range bar", Intraday, 24, "0.5", {}},
        {"whole written with a point", Intraday, 14, "3.0", {}},
        {"beyond 32 bits", Intraday, 14, "3000000000", whole},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(barSizeMessage(r.option, r.unit, r.text), r.message);
    }
}

TEST(WizChartRules, FirstDateProposals)
{
    const double may10 = rt::DateSerial(2004, 5, 10);
    struct Row {
        const char* name;
        double shown;
        float old;
        double remembered, today;
        bool keep, warn;
        double date;
    } rows[] = {
        {"no default: three weeks back", may10, 0, 0, may10, false, false, rt::DateSerial(2004, 4, 19)},
        {"default before the range", may10, 0, rt::DateSerial(1925, 3, 1), may10, false, false,
         rt::DateSerial(2004, 4, 19)},
        {"remembered default", may10, 0, rt::DateSerial(2000, 1, 5), may10, false, false, rt::DateSerial(2000, 1, 5)},
        {"user's own date kept", rt::DateSerial(2003, 1, 1), float(rt::DateSerial(2004, 4, 19)), 0, may10, true,
         false, rt::DateSerial(2004, 4, 19)},
        {"proposed date replaced", rt::DateSerial(2004, 4, 19), float(rt::DateSerial(2004, 4, 19)),
         rt::DateSerial(2001, 1, 1), may10, false, false, rt::DateSerial(2001, 1, 1)},
        {"2021 is inside the range now", rt::DateSerial(2021, 3, 1), 0, 0, rt::DateSerial(2021, 3, 1), false, false,
         rt::DateSerial(2021, 2, 8)},
        {"computer date after 2099", 0, 0, 0, rt::DateSerial(2100, 3, 1), false, true,
         (rt::DateSerial(1930, 1, 1) + rt::DateSerial(2099, 12, 31)) / 2},
        {"three weeks back still inside", 0, 0, 0, rt::DateSerial(2100, 1, 15), false, false,
         rt::DateSerial(2099, 12, 25)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const FirstDate f = firstDateLoaded(r.shown, r.old, r.remembered, r.today);
        EXPECT_EQ(f.keep, r.keep);
        EXPECT_EQ(f.warn, r.warn);
        EXPECT_EQ(f.date, float(r.date));
    }
    EXPECT_EQ(dateRangeWarning(), "Warning: The computer date settings are outside the current valid chart range "
                                  "(1930 to 2099).  Please set your computer date within this range.");
}

TEST(WizChartRules, TextsButtonsAndTemplatePaths)
{
    EXPECT_EQ(instrumentLabelText(4), "Select the index(es) that you wish to chart.");
    EXPECT_EQ(instrumentLabelText(2), "Select the stock(s) that you wish to chart.");
    EXPECT_EQ(instrumentLabelTag(2), "stocks");
    EXPECT_EQ(addTickerCaption(7, {}), "Add New eSignal Ticker Symbol");
    EXPECT_EQ(addTickerCaption(2, {}), "Add New QuoteCom Ticker Symbol");
    EXPECT_EQ(addTickerCaption(6, "Alpha"), "Add New Alpha Ticker Symbol");
    EXPECT_EQ(addTickerCaption(4, "x"), "Add New Ticker Symbol");
    EXPECT_TRUE(tickerButtonsEnabled(6, "m", 0, 7));
    EXPECT_FALSE(tickerButtonsEnabled(6, "", 0, 7));
    EXPECT_FALSE(tickerButtonsEnabled(7, "", 0, 6));
    EXPECT_TRUE(tickerButtonsEnabled(2, "", -1, 6));
    EXPECT_FALSE(tickerButtonsEnabled(4, "m", -1, 7));
    EXPECT_EQ(templatePath("/p", {"Trend"}), "/p/Template/Trend.cht");
    EXPECT_EQ(templatePath("/p", {"Stocks", "Trend"}), "/p/Template/Stocks/Trend.cht");
    EXPECT_EQ(Qortex2::categoryListText(18), "(Omega Exports)");
    EXPECT_EQ(Qortex2::categoryListText(20), "Miscellaneous Instruments");
}

TEST(WizChartRules, PageLayout)
{
    PageControls c;
    c.TreeView1 = {0, 240, 5655, 1935};
    c.SSOption1[3] = {0, 600, 975, 255};
    c.SSOption1[2] = {0, 2040, 975, 255};
    c.BarSizeText = {0, 0, 735, 285};
    c.Combo1 = {0, 600, 1392, 315};
    c.DateLabel = {0, 0, 3675, 255};
    c.SSDateCombo1 = {0, 0, 1635, 255};
    c.Category_List = {960, 600, 2532, 100};
    c.ssOption2[0] = {0, 0, 1362, 195};
    c.ssOption2[1] = {0, 0, 1242, 195};
    c.Check1 = {0, 0, 1722, 195};
    c.Label1 = {0, 0, 4335, 255};
    c.AddNewTicker_Button = {0, 0, 2895, 315};
    c.RemoveTicker_Button = {0, 0, 2055, 315};
    const auto wrap = [](Wrapped, double) { return 200.0; };
    int captions = 0;
    const auto caption = [&] { ++captions; };
    const double W = 6000, H = 4000;
    pageLayout(c, W, H, 5905, true, false, false, wrap, caption);
    EXPECT_EQ(captions, 1);
    EXPECT_EQ(c.Intro_Image.width, 1255);
    EXPECT_EQ(c.Periodicity_Label.left, 1255 + 280);
    EXPECT_EQ(c.TreeView1.height, H - 240);
    EXPECT_EQ(c.BarSizeText.left, c.SSOption1[3].right() + 60);
    EXPECT_EQ(c.Combo1.left, c.BarSizeText.right() + 60);
    EXPECT_EQ(c.BarSizeText.top, c.Combo1.top);
    EXPECT_EQ(c.DateLabel.bottom(), (2040 + 255 + H) / 2);
    EXPECT_EQ(c.Instrument_List.bottom(), H - 30); // no buttons, no note
    pageLayout(c, W, H, 5505, false, true, true, wrap, caption);
    EXPECT_EQ(c.Intro_Image.width, 1155);
    EXPECT_EQ(c.Combo1.left, c.SSOption1[3].right() + 60);
    EXPECT_EQ(c.AddNewTicker_Button.bottom(), H);
    EXPECT_EQ(c.AddNewTicker_Button.width, W - 120 - 2055);
    EXPECT_EQ(c.RemoveTicker_Button.left, c.AddNewTicker_Button.right() + 120);
    EXPECT_EQ(c.Label1.bottom(), c.AddNewTicker_Button.top - 60);
    EXPECT_EQ(c.Instrument_List.bottom(), c.Label1.top - 30);
    const PageControls again = c;
    pageLayout(c, W, H, 5505, false, true, true, wrap, caption);
    EXPECT_EQ(c.Instrument_List.bottom(), again.Instrument_List.bottom());
    EXPECT_EQ(c.SSDateCombo1.left, again.SSDateCombo1.left);
}

namespace {

class WizChartTest : public ::testing::Test {
protected:
    ScopedAppContext ctx;
    std::shared_ptr<ui::ScriptedMessageBox> boxes = ui::ScriptedMessageBox::install();
    QString app = platform::Folders::AppPath();

    void SetUp() override
    {
        QDir().mkpath(app);
        QString failed;
        ASSERT_EQ(exampledata::writeAll(app, failed), 13) << failed.toStdString();
        QORTEX1::startupGlobals().ini_read_flag = false;
        FileModule::SetDefaultFiles();
        boxes->calls.clear();
    }

    static QListWidgetItem* row(QListWidget* list, const QString& startsWith)
    {
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text().startsWith(startsWith))
                return list->item(i);
        return nullptr;
    }
    static void clickRow(QListWidget* list, QListWidgetItem* item)
    {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    }
    static QTreeWidgetItem* node(QTreeWidget* tree, const QStringList& path)
    {
        QTreeWidgetItem* n = nullptr;
        for (const QString& text : path) {
            QTreeWidgetItem* next = nullptr;
            const int count = n ? n->childCount() : tree->topLevelItemCount();
            for (int i = 0; i < count && !next; ++i) {
                QTreeWidgetItem* c = n ? n->child(i) : tree->topLevelItem(i);
                if (c->text(0) == text)
                    next = c;
            }
            if (!next)
                return nullptr;
            n = next;
        }
        return n;
    }
    QStringList prompts() const { return boxes->prompts(); }
};

} // namespace

TEST_F(WizChartTest, NewChartOfTwoExampleStocksAtWeeklyBars)
{
    WizChart wiz;
    WizObj frame;
    EXPECT_EQ(wiz.windowTitle(), "Chart Wizard");
    EXPECT_EQ(wiz.Combo1->count(), 2); // no tick-by-tick processing: minutes and hours only
    EXPECT_EQ(wiz.Combo1->currentText(), "Minute Bars");
    EXPECT_EQ(wiz.BarSizeText->text(), "5");
    ASSERT_GE(wiz.TreeView1->topLevelItemCount(), 1);
    EXPECT_EQ(wiz.TreeView1->topLevelItem(0)->text(0), "(No Template)");

    bool scripted = false;
    QStringList categories, expected;
    QTimer::singleShot(0, &wiz, [&] {
        ASSERT_TRUE(wiz.isVisible());
        EXPECT_TRUE(wiz.SSOption1[Intraday]->isChecked());
        // Template page: nothing selected stays with the message; "(No Template)" passes.
        QTest::mouseClick(wiz.NextBtn, Qt::LeftButton);
        EXPECT_EQ(frame.CurrentTopic, 0);
        QTreeWidgetItem* none = wiz.TreeView1->topLevelItem(0);
        QTest::mouseClick(wiz.TreeView1->viewport(), Qt::LeftButton, {}, wiz.TreeView1->visualItemRect(none).center());
        QTest::mouseClick(wiz.NextBtn, Qt::LeftButton);
        ASSERT_EQ(frame.CurrentTopic, 1);
        // Periodicity page: weekly bars from 1 March 2004.
        QTest::mouseClick(wiz.SSOption1[Weekly], Qt::LeftButton);
        wiz.SSDateCombo1->setDate(QDate(2004, 3, 1));
        QTest::mouseDClick(wiz.SSOption1[Weekly], Qt::LeftButton); // a double-click presses Next
        ASSERT_EQ(frame.CurrentTopic, 2);
        for (int i = 0; i < wiz.Category_List->count(); ++i)
            categories << wiz.Category_List->item(i)->text();
        // Category page: Next without a category stays; Stocks passes.
        QTest::mouseClick(wiz.NextBtn, Qt::LeftButton);
        EXPECT_EQ(frame.CurrentTopic, 2);
        clickRow(wiz.Category_List, row(wiz.Category_List, "Stocks"));
        EXPECT_EQ(wiz.Instrument_Label->text(), "Select the stock(s) that you wish to chart.");
        QTest::mouseClick(wiz.NextBtn, Qt::LeftButton);
        ASSERT_EQ(frame.CurrentTopic, 3);
        EXPECT_EQ(wiz.NextBtn->text(), "&Finished");
        EXPECT_EQ(wiz.Instrument_List->count(), 10);
        EXPECT_FALSE(wiz.Label1->isVisible());
        // Two instruments, the later one in list order picked first.
        QListWidgetItem* later = wiz.Instrument_List->item(4);
        QListWidgetItem* earlier = wiz.Instrument_List->item(1);
        clickRow(wiz.Instrument_List, later);
        clickRow(wiz.Instrument_List, earlier);
        EXPECT_EQ(wiz.Instrument_List->selectedItems().size(), 2);
        expected << earlier->text().section('\t', 0, 0) << later->text().section('\t', 0, 0);
        scripted = true;
        QTest::mouseClick(wiz.NextBtn, Qt::LeftButton);
    });
    const bool finished = wiz.run(frame, nullptr);
    ASSERT_TRUE(scripted);
    EXPECT_TRUE(finished);
    EXPECT_EQ(prompts(), (QStringList{"No chart template has been selected.  You must select either a chart template "
                                      "or (No Template).",
                                      "You must select a financial instrument type before proceeding"}));
    EXPECT_EQ(boxes->calls[0].title, "Chart Wizard");
    EXPECT_EQ(boxes->calls[0].buttons, ui::vbExclamation);
    EXPECT_TRUE(categories.contains("Stocks"));
    EXPECT_TRUE(categories.contains("Indexes"));
    EXPECT_FALSE(categories.contains("Futures")); // minute data only: not at weekly bars

    // Result: the two instrument-table indexes in list order.
    const rt::Collection* chosen = Qortex2::collectionOf(frame.Result);
    ASSERT_TRUE(chosen);
    ASSERT_EQ(chosen->count(), 2);
    QStringList symbols;
    for (const rt::Variant& v : *chosen)
        symbols << InstType::record(v.toLong()).Symbol;
    EXPECT_EQ(symbols, expected);
    EXPECT_EQ(expected.size(), 2);
    EXPECT_EQ(frame.result2.toDouble(), 5);
    EXPECT_EQ(frame.result3.toString(), "");
    EXPECT_EQ(frame.result4.type(), rt::VarType::Single);
    EXPECT_EQ(frame.result4.toDouble(), double(float(rt::DateSerial(2004, 3, 1))));
    EXPECT_EQ(QORTEX1::globals().DefaultFirstDateLoaded[5], rt::DateSerial(2004, 3, 1));
    EXPECT_FALSE(wiz.isVisible());
}

TEST_F(WizChartTest, BarSizeMessagesKeepThePeriodicityPage)
{
    WizChart wiz;
    wiz.show();
    wiz.BarSizeText->setText("abc");
    EXPECT_FALSE(wiz.zzz_barsizevalid());
    EXPECT_EQ(wiz.BarSizeText->selectedText(), "abc");
    wiz.BarSizeText->setText("2.5");
    QTest::mouseClick(wiz.SSOption1[Intraday], Qt::LeftButton);
    const float before = wiz.OldDefaultDate;
    QTest::mouseClick(wiz.SSOption1[Daily], Qt::LeftButton); // daily: no check, the date refreshed
    EXPECT_EQ(prompts(), (QStringList{"The intraday bar size must be a numeric value.",
                                      "The intraday bar size must be an integar value."}));
    EXPECT_EQ(boxes->calls[1].buttons, ui::vbExclamation);
    EXPECT_EQ(boxes->calls[1].title, "Chart Wizard");
    EXPECT_EQ(wiz.pageFrequency(), 6);
    // A date of the user's own stays through changes of the periodicity.
    (void)before;
    wiz.setShownDate(rt::DateSerial(2003, 1, 1));
    QTest::mouseClick(wiz.SSOption1[Weekly], Qt::LeftButton);
    EXPECT_EQ(wiz.shownDate(), rt::DateSerial(2003, 1, 1));
    EXPECT_EQ(wiz.SSDateCombo1->maximumDate(), QDate(2099, 12, 31));
    EXPECT_EQ(wiz.SSDateCombo1->minimumDate(), QDate(1930, 1, 1));

    // Entering the bar size with the mouse selects its whole text.
    wiz.activateWindow();
    CORV_WAIT_FOR(wiz.isActiveWindow(), 2000);
    wiz.BarSizeText->setText("15");
    wiz.SSOption1[Daily]->setFocus();
    QTest::mouseClick(wiz.BarSizeText, Qt::LeftButton);
    CORV_WAIT_FOR(wiz.BarSizeText->selectedText() == "15", 2000);
}

TEST_F(WizChartTest, DeleteKeyRemovesTheSelectedTemplate)
{
    QDir().mkpath(app + "/template/Stocks");
    const QString trend = app + "/template/Stocks/Trend.cht";
    QFile f(trend);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    WizChart wiz;
    WizObj frame;
    QTimer::singleShot(0, &wiz, [&] {
        ASSERT_TRUE(wiz.isVisible());
        QTreeWidgetItem* folder = node(wiz.TreeView1, {"Stocks"});
        ASSERT_TRUE(folder);
        wiz.TreeView1->setCurrentItem(folder);
        QTest::keyClick(wiz.TreeView1, Qt::Key_Delete); // a folder: nothing
        folder->setExpanded(true);
        QTreeWidgetItem* item = node(wiz.TreeView1, {"Stocks", "Trend"});
        ASSERT_TRUE(item);
        wiz.TreeView1->setCurrentItem(item);
        boxes->answers = {ui::vbNo, ui::vbYes};
        QTest::keyClick(wiz.TreeView1, Qt::Key_Delete);
        EXPECT_TRUE(QFile::exists(trend));
        QTest::keyClick(wiz.TreeView1, Qt::Key_Delete);
        EXPECT_FALSE(QFile::exists(trend));
        EXPECT_EQ(node(wiz.TreeView1, {"Stocks", "Trend"}), nullptr);
        QTest::mouseClick(wiz.Cancelbtn, Qt::LeftButton);
    });
    EXPECT_FALSE(wiz.run(frame, nullptr));
    const QString question = "Are you sure that you want to delete the chart template " + app + "/template/Stocks/Trend.cht?";
    EXPECT_EQ(prompts(), (QStringList{question, question}));
    EXPECT_EQ(boxes->calls[0].buttons, ui::vbYesNo);
}

TEST_F(WizChartTest, ChangingAChartStartsOnItsInstrumentsAndAsksBeforeChangingCategory)
{
    const auto stocks = InstType::typeinstcol(2);
    const int32_t first = stocks->item(1);
    const auto source = std::dynamic_pointer_cast<MergeObject>(InstType::instfileobj(first, 6.0, false, false, false, 0));
    ASSERT_TRUE(source);
    ASSERT_EQ(source->Category, 2);
    auto chart = std::make_shared<CollectionObject>();
    chart->items.add(rt::Variant::fromObject(source), source->Symbol);
    WizChart wiz;
    WizObj frame;
    frame.Result = rt::Variant::fromObject(chart);
    frame.result2 = rt::Variant::fromDouble(6);
    QTimer::singleShot(0, &wiz, [&] {
        ASSERT_TRUE(wiz.isVisible());
        EXPECT_EQ(frame.CurrentTopic, 3);
        EXPECT_TRUE(wiz.SSOption1[Daily]->isChecked());
        ASSERT_EQ(wiz.Instrument_List->selectedItems().size(), 1);
        EXPECT_TRUE(wiz.Instrument_List->selectedItems().front()->text().startsWith(source->Symbol + '\t'));
        QTest::mouseClick(wiz.BackBtn, Qt::LeftButton);
        ASSERT_EQ(frame.CurrentTopic, 2);
        EXPECT_FALSE(wiz.BackBtn->isEnabled()); // the template and periodicity pages are skipped
        clickRow(wiz.Category_List, row(wiz.Category_List, "Indexes"));
        boxes->answers = {ui::vbNo};
        QTest::mouseClick(wiz.NextBtn, Qt::LeftButton);
        EXPECT_EQ(frame.CurrentTopic, 2);
        EXPECT_EQ(wiz.Instrument_List->selectedItems().size(), 1);
        clickRow(wiz.Category_List, row(wiz.Category_List, "Stocks"));
        QTest::mouseClick(wiz.NextBtn, Qt::LeftButton); // the same category keeps the selection
        ASSERT_EQ(frame.CurrentTopic, 3);
        EXPECT_EQ(wiz.Instrument_List->selectedItems().size(), 1);
        QTest::mouseClick(wiz.NextBtn, Qt::LeftButton);
    });
    ASSERT_TRUE(wiz.run(frame, nullptr));
    EXPECT_EQ(prompts(), (QStringList{"Selecting the Indexes category will remove all the items previously selected "
                                      "in the Stocks category.  Do you wish to continue?"}));
    EXPECT_EQ(boxes->calls[0].buttons, ui::vbQuestion | ui::vbYesNo);
    const rt::Collection* chosen = Qortex2::collectionOf(frame.Result);
    ASSERT_TRUE(chosen);
    ASSERT_EQ(chosen->count(), 1);
    EXPECT_EQ(chosen->item(1).toLong(), first); // a catalogue instrument comes back as its index
}

TEST_F(WizChartTest, InstrumentPageChecksAndFocusAfterNext)
{
    WizChart wiz;
    WizObj frame;
    wiz.wizardobj = &frame;
    wiz.show();
    wiz.Instrument_Label->setProperty("Tag", "stocks");
    Qortex2::MakeInstrumentList(wiz.Instrument_List, 7, -1, wiz.Label1, {}, 6, false, false, {}, {}, false);
    int16_t topic = 3;
    EXPECT_EQ(wiz.WizardNextAbort(topic), int16_t(-1));
    Qortex2::MakeInstrumentList(wiz.Instrument_List, 2, -1, wiz.Label1, {}, 6, false, false, {}, {}, false);
    wiz.Instrument_List->setCurrentRow(-1);
    wiz.Instrument_List->clearSelection();
    EXPECT_EQ(wiz.WizardNextAbort(topic), int16_t(-1));
    wiz.Instrument_List->setCurrentRow(2, QItemSelectionModel::NoUpdate);
    EXPECT_EQ(wiz.WizardNextAbort(topic), int16_t(0)); // the current row becomes the selection
    EXPECT_TRUE(wiz.Instrument_List->item(2)->isSelected());
    EXPECT_EQ(prompts(),
              (QStringList{"You must select one or more stocks before proceeding.  None of the currently mapped stocks "
                           "are available at the chart periodicty you have selected.  You will need to use the Back "
                           "button to change to a different chart periodicty.",
                           "You must select one or more stocks before proceeding"}));
    wiz.wizardobj = nullptr;
}

TEST_F(WizChartTest, SortAndSelectedOnlyKeepTheChoice)
{
    WizChart wiz;
    WizObj frame;
    wiz.wizardobj = &frame;
    wiz.show();
    QTest::mouseClick(wiz.SSOption1[Daily], Qt::LeftButton);
    wiz.zzz_fillcategorylist();
    clickRow(wiz.Category_List, row(wiz.Category_List, "Stocks"));
    int16_t topic = 2;
    ASSERT_EQ(wiz.WizardNextAbort(topic), int16_t(0));
    ASSERT_EQ(wiz.Instrument_List->count(), 10);
    wiz.WizardPanel[3]->show();
    for (int i : {0, 3, 7})
        clickRow(wiz.Instrument_List, wiz.Instrument_List->item(i));
    const auto chosen = [&] {
        QStringList symbols;
        for (QListWidgetItem* item : wiz.Instrument_List->selectedItems())
            symbols << item->text().section('\t', wiz.ssOption2[0]->isChecked() ? 0 : 1, wiz.ssOption2[0]->isChecked() ? 0 : 1);
        symbols.sort();
        return symbols;
    };
    const QStringList three = chosen();
    ASSERT_EQ(three.size(), 3);
    QTest::mouseClick(wiz.ssOption2[1], Qt::LeftButton);
    EXPECT_EQ(wiz.Label1->text(), "NOTE: Use the scroll bar or type a name to find items.");
    EXPECT_EQ(chosen(), three);
    QTest::mouseClick(wiz.Check1, Qt::LeftButton);
    EXPECT_EQ(wiz.Instrument_List->count(), 3);
    QTest::mouseClick(wiz.Check1, Qt::LeftButton);
    EXPECT_EQ(wiz.Instrument_List->count(), 10);
    EXPECT_EQ(chosen(), three);
    EXPECT_FALSE(wiz.Label1->isVisible());
    wiz.wizardobj = nullptr;
}

TEST_F(WizChartTest, AddTickerCaptionFitsTheButtonAndRemoveNeedsACategory)
{
    QORTEX1::globals().RealTimeServer = 7;
    WizChart wiz;
    wiz.show();
    const QString longCaption = "Add New eSignal Ticker Symbol";
    const int need = ui::twipsToPixelsX(240) + wiz.fontMetrics().horizontalAdvance(longCaption);
    wiz.AddNewTicker_Button->resize(need + 20, wiz.AddNewTicker_Button->height());
    wiz.zzz_SetAddTickerButtonCaption();
    EXPECT_EQ(wiz.AddNewTicker_Button->text(), longCaption);
    wiz.AddNewTicker_Button->resize(need - 20, wiz.AddNewTicker_Button->height());
    wiz.zzz_SetAddTickerButtonCaption();
    EXPECT_EQ(wiz.AddNewTicker_Button->text(), "Add New Ticker Symbol");

    // Remove with no category row current changes nothing.
    Qortex2::MakeInstrumentList(wiz.Instrument_List, 2, -1, wiz.Label1, {}, 6, false, false, {}, {}, false);
    wiz.Instrument_List->item(0)->setSelected(true);
    wiz.RemoveTicker_Button->setEnabled(true);
    wiz.RemoveTicker_Button->show();
    wiz.WizardPanel[3]->show();
    QTest::mouseClick(wiz.RemoveTicker_Button, Qt::LeftButton);
    EXPECT_EQ(wiz.Instrument_List->count(), 10);
    EXPECT_TRUE(wiz.Instrument_List->item(0)->isSelected());
    EXPECT_TRUE(boxes->calls.empty());
}
