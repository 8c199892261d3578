// The chart window's page selector through its real boxes: filling, switching with the ten-page
// memory, a ticker's page, and the symbol and name boxes' events.

#include "ChartWindowTestSupport.h"

namespace corv::test {
namespace {

class ChartWindowPages : public ChartWindowTest {
protected:
    // Pages P1 .. Pn with names "Name i".
    TestChart* chartOf(int n)
    {
        std::vector<PageSpec> pages;
        for (int i = 1; i <= n; ++i)
            pages.push_back({QString("P%1").arg(i, 2, 10, QChar('0')), QString("Name %1").arg(i)});
        return openChart(pages);
    }
    static QStringList texts(QComboBox* box)
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }
};

TEST_F(ChartWindowPages, LoadFillsBothBoxesSortedAndShowsPageOneWithoutRefreshingIt)
{
    TestChart* c = openChart({{"C", "Gamma"}, {"B", "Alpha"}, {"A", "Beta"}});
    GraphWindowTestAccess a(*c);
    EXPECT_EQ(texts(c->Combo1), QStringList({"A", "B", "C"}));
    EXPECT_EQ(texts(c->Combo2), QStringList({"Alpha", "Beta", "Gamma"}));
    EXPECT_EQ(c->Combo1->itemData(0).toInt(), 3);
    EXPECT_EQ(std::vector<int16_t>(a.entries1().begin() + 1, a.entries1().end()), (std::vector<int16_t>{2, 1, 0}));
    EXPECT_EQ(c->Combo1->currentText(), "C");
    EXPECT_EQ(c->Combo2->currentText(), "Gamma");
    EXPECT_EQ(c->datanumber, 1);
    EXPECT_TRUE(a.recent().isEmpty());
    // The load's own first refresh is the only one.
    EXPECT_EQ(c->calls.filter("zzz_Graph_Update").size(), 1);
}

TEST_F(ChartWindowPages, EnterOnASymbolSwitchesAndBothBoxesShowThePage)
{
    TestChart* c = chartOf(3);
    c->calls.clear();
    c->Combo1->setFocus();
    c->Combo1->lineEdit()->setText("P03");
    key(c->Combo1, Qt::Key_Return);
    EXPECT_EQ(c->datanumber, 3);
    EXPECT_EQ(c->GraphSeriesHost::data, c->DataClusters.item(3));
    EXPECT_EQ(c->Combo2->currentText(), "Name 3");
    EXPECT_TRUE(c->ChangesMade);
    EXPECT_EQ(c->calls, QStringList({"UnselectAll 0", "zzz_Graph_Update 1 1 0 0 ''"}));
    EXPECT_TRUE(frame->calls.contains("menu_update"));
    EXPECT_EQ(GraphWindowTestAccess(*c).recent().item(1).toInteger(), 3);
    EXPECT_TRUE(boxes->calls.empty());
}

TEST_F(ChartWindowPages, UnknownTextsAreReportedAndBothBoxesRestored)
{
    struct Row {
        const char* name;
        bool symbolBox;
        const char* typed;
        const char* message;
    };
    const Row rows[] = {
        {"symbol box", true, "ZZZ", "Ticker symbol 'ZZZ' not found in current group of instruments"},
        {"name box", false, "Nobody", "'Nobody' not found in current group of instruments"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TestChart* c = chartOf(2);
        boxes->calls.clear();
        QComboBox* box = row.symbolBox ? c->Combo1 : c->Combo2;
        box->setFocus();
        box->lineEdit()->clear();
        type(box, row.typed);
        key(box, Qt::Key_Return);
        ASSERT_EQ(boxes->calls.size(), 1u);
        EXPECT_EQ(boxes->calls[0].prompt, row.message);
        EXPECT_EQ(boxes->calls[0].buttons, ui::vbExclamation | ui::vbOKOnly);
        EXPECT_EQ(boxes->calls[0].title, "Corvane Trader");
        EXPECT_EQ(c->Combo1->lineEdit()->text(), "P01");
        EXPECT_EQ(c->Combo2->lineEdit()->text(), "Name 1");
        EXPECT_EQ(c->datanumber, 1);
        EXPECT_FALSE(c->ChangesMade);
    }
}

TEST_F(ChartWindowPages, TypedTextIsCompletedToAnEntryAndEnterSwitchesToItsPage)
{
    TestChart* c = chartOf(3);
    c->Combo1->setFocus();
    c->Combo1->lineEdit()->clear();
    type(c->Combo1, "p0");
    // The first entry that begins with the text, its completed tail selected.
    EXPECT_EQ(c->Combo1->lineEdit()->text(), "P01");
    EXPECT_EQ(c->Combo1->lineEdit()->selectedText(), "1");
    type(c->Combo1, "3");
    EXPECT_EQ(c->Combo1->lineEdit()->text(), "P03");
    EXPECT_EQ(c->datanumber, 1);
    key(c->Combo1, Qt::Key_Return);
    EXPECT_EQ(c->datanumber, 3);
    EXPECT_EQ(c->Combo2->lineEdit()->text(), "Name 3");
}

TEST_F(ChartWindowPages, KeysBlankTheOtherBoxUntilEscapeRestoresBoth)
{
    TestChart* c = chartOf(2);
    c->Combo1->setFocus();
    // F1 and Shift in the symbol box leave the name box alone; F4 blanks it like any key.
    key(c->Combo1, Qt::Key_F1);
    key(c->Combo1, Qt::Key_Shift);
    EXPECT_EQ(c->Combo2->lineEdit()->text(), "Name 1");
    key(c->Combo1, Qt::Key_F4);
    EXPECT_EQ(c->Combo2->lineEdit()->text(), "");
    key(c->Combo1, Qt::Key_Escape);
    EXPECT_EQ(c->Combo1->lineEdit()->text(), "P01");
    EXPECT_EQ(c->Combo2->lineEdit()->text(), "Name 1");
    // Any key in the name box, Shift included, blanks the symbol box.
    c->Combo2->setFocus();
    key(c->Combo2, Qt::Key_Shift);
    EXPECT_EQ(c->Combo1->lineEdit()->text(), "");
    // Leaving the name box restores the symbol box.
    c->Pego1->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(c->Combo1->lineEdit()->text(), "P01");
    EXPECT_EQ(c->datanumber, 1);
}

TEST_F(ChartWindowPages, ChoosingAnEntrySwitchesAtOnceAndTheShownEntryChangesNothing)
{
    TestChart* c = chartOf(3);
    c->calls.clear();
    emit c->Combo2->activated(1); // "Name 1" is shown: the same entry again
    EXPECT_EQ(c->datanumber, 1);
    EXPECT_TRUE(c->calls.isEmpty());
    c->Combo2->setCurrentIndex(1); // a user's choice of "Name 2"
    emit c->Combo2->activated(1);
    EXPECT_EQ(c->datanumber, 2);
    EXPECT_EQ(c->Combo1->currentText(), "P02");
    EXPECT_EQ(c->calls.filter("zzz_Graph_Update").size(), 1);
}

TEST_F(ChartWindowPages, TickerChangeFindsPagesRegardlessOfCase)
{
    TestChart* c = openChart({{"IBM", "Intl"}, {"MSFT", "Micro"}});
    c->GraphFileName = "C:/charts/tech.cht";
    EXPECT_TRUE(c->TickerChange("msft"));
    EXPECT_EQ(c->datanumber, 2);
    EXPECT_FALSE(c->TickerChange("AAPL"));
    EXPECT_EQ(c->datanumber, 2);
    ASSERT_EQ(boxes->calls.size(), 1u);
    EXPECT_EQ(boxes->calls[0].prompt, "The chart 'C:/charts/tech.cht' does not contain a chart page based upon the "
                                      "instrument whose ticker symbol is 'AAPL'.");
    EXPECT_EQ(boxes->calls[0].buttons, ui::vbQuestion | ui::vbOKOnly);
}

TEST_F(ChartWindowPages, TheEleventhNewPageReleasesThePageLeft)
{
    TestChart* c = chartOf(12);
    std::vector<std::shared_ptr<ReleasingNode>> sources;
    for (int p = 1; p <= 12; ++p) {
        sources.push_back(std::make_shared<ReleasingNode>(ObjType::kIndicator, QString("I%1").arg(p), QStringList{"v"}));
        PageInputs::input(c->DataClusters.item(p), sources.back(), 1);
    }
    for (int p = 2; p <= 11; ++p)
        ASSERT_TRUE(c->TickerChange(QString("P%1").arg(p, 2, 10, QChar('0'))));
    for (const auto& s : sources)
        EXPECT_EQ(s->releases, 0);
    ASSERT_TRUE(c->TickerChange("P12"));
    EXPECT_EQ(sources[10]->releases, 1); // page 11, the page left
    GraphWindowTestAccess a(*c);
    ASSERT_EQ(a.recent().count(), 10);
    EXPECT_EQ(a.recent().item(1).toInteger(), 12);
    EXPECT_EQ(a.recent().item(10).toInteger(), 3); // page 2 dropped
    // Back and forth within the list releases nothing.
    ASSERT_TRUE(c->TickerChange("P05"));
    ASSERT_TRUE(c->TickerChange("P12"));
    int total = 0;
    for (const auto& s : sources)
        total += s->releases;
    EXPECT_EQ(total, 1);
}

TEST_F(ChartWindowPages, AnAlertKeepsMemoryAndTheSwitchFromRecalculating)
{
    TestChart* c = chartOf(12);
    c->AlertCount = 1;
    auto src = std::make_shared<ReleasingNode>(ObjType::kIndicator, "I11", QStringList{"v"});
    PageInputs::input(c->DataClusters.item(11), src, 1);
    for (int p = 2; p <= 12; ++p)
        ASSERT_TRUE(c->TickerChange(QString("P%1").arg(p, 2, 10, QChar('0'))));
    EXPECT_EQ(src->releases, 0);
    EXPECT_EQ(GraphWindowTestAccess(*c).recent().count(), 10);
    EXPECT_EQ(c->calls.filter("zzz_Graph_Update 0 1 0 0").size(), 11);
}

TEST_F(ChartWindowPages, AfterHoursBoxOnlyForQuoteComDataUpToMinutes)
{
    struct Row {
        const char* name;
        std::vector<int> types;
        double freq;
        bool shown;
    };
    const Row rows[] = {
        {"no QuoteCom file", {1, 2}, 6, false},
        {"QuoteCom, daily", {1, 13}, 6, true},
        {"QuoteCom, seconds", {13}, QORTEX1::FrequencyNew_Create(21, 10), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TestChart* c = openChart({{"A", "a", row.types}}, row.freq);
        EXPECT_EQ(c->AfterHours_Check->isVisible(), row.shown);
    }
}

TEST_F(ChartWindowPages, AFillAfterPagesWentFallsBackToPageOne)
{
    TestChart* c = openChart({{"A", "a"}, {"B", "b"}, {"C", "c"}});
    ASSERT_TRUE(c->TickerChange("C"));
    c->calls.clear();
    // Page C goes (the page add and remove operation renumbers and fills again).
    c->Files.remove(3);
    c->DataClusters.remove(3);
    c->datanumber = 2;
    GraphWindowTestAccess(*c).combosetup(true);
    EXPECT_EQ(c->datanumber, 1);
    EXPECT_EQ(c->Combo1->currentText(), "A");
    EXPECT_TRUE(c->calls.isEmpty()); // the caller refreshes
    // Without the caller's refresh the fill refreshes itself when the shown symbol went.
    c->Files.remove(1);
    c->DataClusters.remove(1);
    GraphWindowTestAccess(*c).combosetup(false);
    EXPECT_EQ(c->Combo1->currentText(), "B");
    EXPECT_EQ(c->calls, QStringList({"zzz_Graph_Update 1 0 0 1 ''"}));
}

} // namespace
} // namespace corv::test
