// The wizards' instrument lists: which instruments qualify at a periodicity, the four list modes,
// the kept selection, the placeholders, the hint label and the add-ticker button.
#include "core/AppContext.h"
#include "core/helpers/Frequency.h"
#include "core/helpers/Globals.h"
#include "core/ui/MessageBox.h"
#include "data/InstType.h"
#include "wizards/InstrumentLists.h"
#include "wizards/WizObj.h"

#include "TestSupport.h"

#include <QLabel>
#include <QListWidget>

#include <gtest/gtest.h>

using namespace corv;
using namespace corv::Qortex2;

namespace {

const double k5min = QORTEX1::FrequencyNew_Create(14, 5);
const double k1min = QORTEX1::FrequencyNew_Create(14, 1);
const double k7min = QORTEX1::FrequencyNew_Create(14, 7);
const double kHourly = QORTEX1::FrequencyNew_Create(7, 1);

class InstrumentListsTest : public ::testing::Test {
protected:
    ScopedAppContext ctx;
    std::shared_ptr<ui::ScriptedMessageBox> boxes = ui::ScriptedMessageBox::install();
    QWidget host;
    QListWidget* list = new QListWidget(&host);
    QLabel* label = new QLabel("NOTE", &host);

    InstrumentListsTest()
    {
        list->setSelectionMode(QAbstractItemView::MultiSelection);
        host.show();
    }

    // Adds an instrument to the table and to its category's collection.
    static int32_t add(int16_t cat, const QString& symbol, const QString& name, double finest, double coarsest,
                       bool saved = false)
    {
        auto& t = InstType::catalogue().instarray;
        if (t.empty())
            t.resize(1);
        InstType::InstRecord r;
        r.Symbol = symbol;
        r.description = name;
        r.minfrequency = finest;
        r.maxfrequency = coarsest;
        r.DataSaved = saved;
        t.push_back(r);
        const auto index = int32_t(t.size()) - 1;
        InstType::typeinstcol(cat)->add(index, symbol);
        return index;
    }

    void make(int16_t cat, int16_t symbolfirst, const OtherInstruments& others, double freq, bool allowLess = false,
              bool selectedonly = false, bool showSaved = false, const QString& ticker = {},
              const QString& description = {})
    {
        MakeInstrumentList(list, cat, symbolfirst, label, others, freq, allowLess, selectedonly, ticker, description,
                           showSaved);
    }

    QStringList rows() const
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    std::set<int32_t> selectedNumbers() const
    {
        std::set<int32_t> out;
        for (QListWidgetItem* item : list->selectedItems())
            out.insert(item->data(kEntryNumberRole).toInt());
        return out;
    }
    void select(const QString& text)
    {
        const auto found = list->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        found.front()->setSelected(true);
    }
};

} // namespace

TEST_F(InstrumentListsTest, QualificationByPeriodicityCutOffAndSavedData)
{
    add(2, "FIVE", "Five minute", k5min, k5min);
    add(2, "DAY", "Daily data", 6, 6);
    struct Row {
        const char* name;
        double freq;
        int16_t endOfDay;
        bool allowLess;
        QStringList listed;
    } cases[] = {
        {"7 minutes", k7min, 0, false, {"FIVE\tFive minute"}},
        {"hourly", kHourly, 0, false, {"FIVE\tFive minute"}},
        {"daily without end-of-day server", 6, 0, false, {"DAY\tDaily data"}},
        {"daily with end-of-day server", 6, -1, false, {"DAY\tDaily data", "FIVE\tFive minute"}},
        {"allow less frequent keeps the cut-off", 6, 0, true, {"DAY\tDaily data"}},
        {"1 minute", k1min, 0, false, {kNoSymbolsAtPeriodicity}},
        {"1 minute allowing less frequent", k1min, 0, true, {"DAY\tDaily data", "FIVE\tFive minute"}},
        {"5 minutes, flag changes nothing", k5min, -1, false, {"FIVE\tFive minute"}},
    };
    for (const Row& r : cases) {
        SCOPED_TRACE(r.name);
        QORTEX1::globals().RealTimeServer_EndofDayFlag = r.endOfDay;
        make(2, -1, {}, r.freq, r.allowLess);
        EXPECT_EQ(rows(), r.listed);
        EXPECT_EQ(CheckInstrumentsAvailable(2, {}, r.freq, r.allowLess, false), r.listed.front().front() != '(');
    }
}

TEST_F(InstrumentListsTest, EntryNumbersCountEveryMemberAndTheFourModes)
{
    add(2, "AAA", "Zeta", 27, 27); // not at daily: too coarse a cut-off
    add(2, "BBB", "Yank", 6, 6, true);
    add(2, "CCC", "Xray", 6, 6);
    const OtherInstruments others = {{"O1", "Other one", false}, {"O2", "Other two", true}, {"O3", "Other three", false}};
    make(2, -1, others, 6);
    EXPECT_EQ(rows(), (QStringList{"CCC\tXray", "O1\tOther one", "O3\tOther three"}));
    EXPECT_EQ(list->item(0)->data(kEntryNumberRole).toInt(), 3);
    EXPECT_EQ(list->item(2)->data(kEntryNumberRole).toInt(), -3);
    EXPECT_EQ(list->property("tabStop").toInt(), 60);
    EXPECT_TRUE(list->isEnabled());

    make(2, 0, others, 6, false, false, true); // description first, saved data shown
    EXPECT_EQ(rows(), (QStringList{"Other one\tO1", "Other three\tO3", "Other two\tO2", "Xray\tCCC", "Yank\tBBB"}));
    EXPECT_EQ(list->property("tabStop").toInt(), 140);
    EXPECT_EQ(entryCap(-1, false), 32000);
    EXPECT_EQ(entryCap(-1, true), 30000);
    EXPECT_EQ(entryCap(0, false), 30000);
    EXPECT_EQ(entryCap(0, true), 30000);
}

TEST_F(InstrumentListsTest, SelectionIsKeptAcrossRebuildsAndFilters)
{
    add(2, "AAA", "Alpha", k5min, k5min);
    add(2, "BBB", "Bravo", 6, 6);
    add(2, "CCC", "Charlie", 6, 6);
    make(2, -1, {}, 6);
    select("BBB\tBravo");
    select("CCC\tCharlie");
    make(2, 0, {}, 6); // sort by name keeps the choice
    EXPECT_EQ(selectedNumbers(), (std::set<int32_t>{2, 3}));
    make(2, 0, {}, 6, false, true); // selected only
    EXPECT_EQ(rows(), (QStringList{"Bravo\tBBB", "Charlie\tCCC"}));
    make(2, -1, {}, k5min); // at 5 minutes BBB and CCC vanish, and with them their numbers
    EXPECT_EQ(rows(), (QStringList{"AAA\tAlpha"}));
    EXPECT_TRUE(selectedNumbers().empty());
    make(2, -1, {}, k5min, false, true);
    EXPECT_EQ(rows(), (QStringList{kNoSelectedSymbols}));
    EXPECT_FALSE(list->isEnabled());
    EXPECT_FALSE(list->hasFocus());
    EXPECT_FALSE(label->isVisible());
}

TEST_F(InstrumentListsTest, NewTickerSelectionNeedsBothTextsAndTakesTheLastMatch)
{
    add(2, "NEW", "New one", 6, 6);
    add(2, "NEWS", "New one", 6, 6);
    make(2, -1, {}, 6, false, false, false, "NEW", "");
    EXPECT_TRUE(selectedNumbers().empty());
    make(2, -1, {}, 6, false, false, false, "NEW", "New one");
    EXPECT_EQ(selectedNumbers(), (std::set<int32_t>{2}));
    EXPECT_EQ(list->currentItem()->text(), "NEWS\tNew one");
}

TEST_F(InstrumentListsTest, HintLabelAbove25EntriesAndTheCap)
{
    host.activateWindow();
    CORV_WAIT_FOR(host.isActiveWindow(), 2000);
    for (int i = 0; i < 25; ++i)
        add(2, QString("T%1").arg(i, 2, 10, QChar('0')), "n", 6, 6);
    make(2, -1, {}, 6);
    EXPECT_FALSE(label->isVisible());
    add(2, "T25", "n", 6, 6);
    make(2, -1, {}, 6);
    EXPECT_TRUE(label->isVisible());
    EXPECT_TRUE(list->hasFocus());

    // The caps: 32000 entries symbol first with all entries, 30000 otherwise.
    for (int i = 26; i < 32001; ++i)
        add(3, QString::number(i), "n", 6, 6);
    for (int i = 0; i < 26; ++i)
        add(3, QString("x%1").arg(i), "n", 6, 6);
    EXPECT_EQ(instrumentEntries(3, -1, {}, 6, false, false, {}, false).size(), 32000u);
    EXPECT_EQ(instrumentEntries(3, 0, {}, 6, false, false, {}, false).size(), 30000u);
}

TEST_F(InstrumentListsTest, OtherInstrumentsMakeEveryCategoryAvailable)
{
    EXPECT_FALSE(CheckInstrumentsAvailable(7, {}, 6, false, false));
    EXPECT_FALSE(CheckInstrumentsAvailable(7, {{"S", "saved", true}}, 6, false, false));
    EXPECT_TRUE(CheckInstrumentsAvailable(7, {{"S", "saved", true}}, 6, false, true));
    for (int16_t cat = -1; cat <= 20; ++cat)
        EXPECT_TRUE(CheckInstrumentsAvailable(cat, {{"O", "other", false}}, 6, false, false));
    EXPECT_THROW(CheckInstrumentsAvailable(21, {}, 6, false, false), err::RuntimeError);
}

TEST_F(InstrumentListsTest, AddNewTickerRebuildsOrReportsAndAddsTheCategory)
{
    add(2, "AAA", "Alpha", 6, 6);
    add(4, "IDX", "Index one", 6, 6);
    auto* categories = new QListWidget(&host);
    for (int16_t code : {-1, 2}) {
        auto* item = new QListWidgetItem(categoryListText(code));
        item->setData(kEntryNumberRole, code);
        categories->addItem(item);
    }
    EXPECT_EQ(categories->item(0)->text(), "(Miscellaneous Instruments)");
    WizObj frame;
    NewTickerAnswer next;
    int calls = 0;
    setAddNewTickerDisplay([&](int16_t defaultCategory, NewTickerAnswer& a) {
        ++calls;
        EXPECT_EQ(defaultCategory, a.category);
        a = next;
        return !next.ticker.isEmpty();
    });

    AddNewTicker_ButtonProcess(6, categories, list, -1, false, label, frame); // no current category
    EXPECT_EQ(calls, 0);

    categories->setCurrentRow(1); // Stocks shown, the ticker goes to the indexes
    next = {"NEWIDX", "New index", 4};
    AddNewTicker_ButtonProcess(6, categories, list, -1, false, label, frame);
    ASSERT_EQ(boxes->calls.size(), 1u);
    EXPECT_EQ(boxes->calls[0].prompt,
              "The ticker is being added to different category than currently being displayed.  You will need to "
              "change categories (press the back button) before this ticker will be displayed in the list.");
    ASSERT_EQ(categories->count(), 3);
    EXPECT_EQ(categories->item(2)->text(), "Indexes");
    EXPECT_EQ(categories->item(2)->data(kEntryNumberRole).toInt(), 4);

    categories->setCurrentRow(0); // miscellaneous shown: rebuilt without a message, no second row
    AddNewTicker_ButtonProcess(6, categories, list, -1, false, label, frame);
    EXPECT_EQ(boxes->calls.size(), 1u);
    EXPECT_EQ(categories->count(), 3);

    next = {}; // cancelled
    AddNewTicker_ButtonProcess(6, categories, list, -1, false, label, frame);
    EXPECT_EQ(calls, 3);
    setAddNewTickerDisplay({});
}
