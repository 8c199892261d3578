// Crash-recovery copies (numbering, read-only copies, throttle, switches) and the save-changes
// prompt with its texts, buttons and answers.

#include "ChartFileTestSupport.h"

#include "core/err/ErrorTitleStack.h"
#include "core/platform/FileSys.h"
#include "core/rt/Clock.h"
#include "model/Node.h"
#include "model/ObjectModule.h"
#include "orders/AlertFormNew.h"

#include <QFile>

using namespace corv;
using namespace corv::test;

namespace {

// A clock whose timer moves on by a fixed step at every read, so that every copy seems to take
// that long.
class SteppingClock : public rt::Clock {
public:
    double now() const override { return serial; }
    double timer() const override
    {
        seconds += step;
        return seconds;
    }
    void advanceMinutes(double m) { serial += m / 1440.0; }
    double serial = 45000.5;
    double step = 0;
    mutable double seconds = 0;
};

class ChartAutosaveTest : public ChartDocumentTest {
protected:
    ChartAutosaveTest()
    {
        QORTEX1::globals().AutoSaveMode = 1;
        clock = std::make_shared<SteppingClock>();
        AppContext::current().setService<rt::Clock>(clock);
    }
    QString copy(int n) const { return chartsFolder() + "/_KVXTemp" + QString::number(n) + ".cht"; }
    QStringList copies() const { return QDir(chartsFolder()).entryList(QDir::Files, QDir::Name); }

    std::shared_ptr<SteppingClock> clock;
};

TEST_F(ChartAutosaveTest, CopiesAlternateBetweenTwoNumbersAndAreReadOnly)
{
    Graph_Window g;
    g.ChangesMade = true;
    g.AutoSave(nullptr, QString(), false);
    EXPECT_EQ(copies(), QStringList({"_KVXTemp1.cht"}));
    EXPECT_TRUE(platform::FileSys::isReadOnly(copy(1)));
    EXPECT_FALSE(g.ChangesMade);
    g.AutoSave(nullptr, QString(), false);
    EXPECT_EQ(copies(), QStringList({"_KVXTemp2.cht"}));
    g.AutoSave(nullptr, QString(), false);
    EXPECT_EQ(copies(), QStringList({"_KVXTemp1.cht"}));

    // A second chart takes a number of its own.
    Graph_Window other;
    other.AutoSave(nullptr, QString(), false);
    EXPECT_EQ(copies(), QStringList({"_KVXTemp1.cht", "_KVXTemp2.cht"}));
    EXPECT_EQ(readAll(copy(2)).left(4), QByteArray::fromHex("30000000"));
}

TEST_F(ChartAutosaveTest, RealSaveAndClosingLeaveNoCopy)
{
    {
        Graph_Window g;
        g.AutoSave(nullptr, QString(), false);
        ASSERT_EQ(copies().size(), 1);
        QString file = path("real.cht");
        ASSERT_TRUE(g.FileSave(file, false));
        EXPECT_TRUE(copies().isEmpty());
        g.AutoSave(nullptr, QString(), false);
        EXPECT_EQ(copies().size(), 1);
    }
    EXPECT_TRUE(copies().isEmpty());
}

TEST_F(ChartAutosaveTest, SwitchedOffOrClientWritesNoNumberedCopy)
{
    Graph_Window g;
    const QString given = path("given.cht");
    QORTEX1::globals().AutoSaveMode = 0;
    g.AutoSave(nullptr, QString(), true);
    g.AutoSave(nullptr, given, false);
    EXPECT_TRUE(copies().isEmpty());
    EXPECT_FALSE(QFile::exists(given));

    QORTEX1::globals().AutoSaveMode = 1;
    QORTEX1::startupGlobals().DistributedGAClient = true;
    g.AutoSaveTrading();
    EXPECT_TRUE(copies().isEmpty());
    g.AutoSave(nullptr, given, false);
    EXPECT_TRUE(QFile::exists(given));
    EXPECT_FALSE(platform::FileSys::isReadOnly(given));
}

TEST_F(ChartAutosaveTest, ThrottleFollowsTheLastCopysDuration)
{
    Graph_Window g;
    clock->step = 2; // every copy takes two seconds
    g.AutoSave(nullptr, QString(), false);
    ASSERT_EQ(copies(), QStringList({"_KVXTemp1.cht"}));

    clock->advanceMinutes(3);
    g.AutoSave(nullptr, QString(), false);
    EXPECT_EQ(copies(), QStringList({"_KVXTemp1.cht"}));
    EXPECT_EQ(ErrorMod::globals().ErrorTitleCount, 0);

    clock->advanceMinutes(3); // six minutes after the copy
    g.AutoSave(nullptr, QString(), false);
    EXPECT_EQ(copies(), QStringList({"_KVXTemp2.cht"}));

    // Within the wait, brokerage events and wizard objects are written at once.
    clock->advanceMinutes(1);
    g.AutoSaveTrading();
    EXPECT_EQ(copies(), QStringList({"_KVXTemp1.cht"}));
    std::vector<std::shared_ptr<Archivable>> none;
    g.AutoSave(&none, QString(), false);
    EXPECT_EQ(copies(), QStringList({"_KVXTemp1.cht"})); // an empty collection is throttled
}

TEST_F(ChartAutosaveTest, FailedCopyKeepsThePreviousOne)
{
    Graph_Window g;
    g.AutoSave(nullptr, QString(), false);
    ASSERT_EQ(copies(), QStringList({"_KVXTemp1.cht"}));
    const QByteArray before = readAll(copy(1));
    g.UserAnnotations.add(unwritableDrawing());
    g.AutoSaveTrading();
    EXPECT_EQ(copies(), QStringList({"_KVXTemp1.cht"}));
    EXPECT_EQ(readAll(copy(1)), before);
    EXPECT_EQ(box->calls.size(), 1u);
    // The copy is still the chart's: a real save removes it.
    g.UserAnnotations.clear();
    QString file = path("after.cht");
    ASSERT_TRUE(g.FileSave(file, false));
    EXPECT_TRUE(copies().isEmpty());
}

// A wizard's object under construction: a prediction or a trading strategy by its class code.
class WizardNode : public Node {
public:
    explicit WizardNode(int16_t type = 0) { Object_Type = type; }
    rt::Variant propertyarray() override
    {
        rt::VArray a = rt::VArray::propertyArray(3);
        a.item(1) = rt::Variant::fromLong(ObjectModule::kMarker);
        a.item(2) = rt::Variant::fromInteger(Object_Type);
        a.item(3) = rt::Variant::fromDouble(1);
        return rt::Variant::fromArray(std::move(a));
    }
    void setPropertyarray(const rt::Variant& a) override { Object_Type = a.array().item(2).toInteger(); }
};

TEST_F(ChartAutosaveTest, CopyWrittenWithAWizardOpenReopensThatWizard)
{
    struct Row {
        const char* name;
        int16_t type;
        QString command;
    };
    const Row rows[] = {{"prediction", ObjType::kPrediction, "Insert_Prediction"},
                        {"trading strategy", ObjType::kTradingStrategy, "Insert_TradingSignal"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ObjectModule::RegisterObjectClass(row.type, {[] { return std::make_shared<WizardNode>(); }, {}});
        Graph_Window g;
        std::vector<std::shared_ptr<Archivable>> objects = {std::make_shared<WizardNode>(row.type)};
        const QString file = path(QString(row.name) + ".cht");
        g.AutoSave(&objects, file, false);
        EXPECT_TRUE(g.AutoSaveCollection.empty());
        host->calls.clear();
        Graph_Window opened;
        ASSERT_TRUE(opened.FileOpen(file, QString(), false, true));
        ASSERT_EQ(opened.AutoSaveCollection.size(), 1u);
        EXPECT_EQ(host->calls, QStringList({"ShowCaption Intializing " + QString(row.name) + ".cht", "HideCaption", row.command}));
        ObjectModule::UnregisterObjectClass(row.type);
    }
}

// ---- The save-changes prompt ------------------------------------------------------------

class SaveChangesPromptTest : public ChartDocumentTest {};

TEST_F(SaveChangesPromptTest, QuestionTextAndButtonsFollowTheChanges)
{
    const QString shortText = "Save changes to 'Acme.cht'?";
    const QString longText =
        shortText
        + "\r\rYour chart contains new brokerage orders and fills due to integrated trading, so it is HIGHLY "
          "recommended that you save the chart!\r\rNOTE: If you don't save the chart, the brokerage order statuses and "
          "fills will not be remembered next time you load the chart.  If you are currently in a position, the position "
          "will not be remembered next time you load the chart and you will have to manually close out the position "
          "with your brokerage.";
    struct Row {
        const char* name;
        bool changes, fills;
        int32_t btns;
        int answer;
        int32_t result;
        QString prompt;
        int buttons;
    };
    const Row rows[] = {
        {"no changes", false, false, 3, ui::vbYes, 0, QString(), 0},
        {"changes, No", true, false, 0, ui::vbNo, ui::vbNo, shortText, ui::vbYesNo + ui::vbQuestion},
        {"fills, Cancel", false, true, 3, ui::vbCancel, ui::vbCancel, longText, ui::vbYesNoCancel + ui::vbQuestion},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        box->calls.clear();
        box->answers = {row.answer};
        Graph_Window g;
        g.GraphName = "Acme.cht";
        g.ChangesMade = row.changes;
        g.ChangesMadeBrokerageFills = row.fills;
        g.ToolTipTimerEnabled = false;
        EXPECT_EQ(g.SaveChangesPrompt(row.btns, false), row.result);
        if (row.prompt.isEmpty()) {
            EXPECT_TRUE(box->calls.empty());
            continue;
        }
        ASSERT_EQ(box->calls.size(), 1u);
        EXPECT_EQ(box->calls[0].prompt, row.prompt);
        EXPECT_EQ(box->calls[0].buttons, row.buttons);
        EXPECT_EQ(box->calls[0].title, "Corvane Trader");
        EXPECT_EQ(g.ToolTipTimerEnabled, row.result == ui::vbCancel);
        EXPECT_EQ(g.ChangesMade, row.changes);
    }
}

TEST_F(SaveChangesPromptTest, YesSavesToTheChartsOwnFile)
{
    Graph_Window g;
    g.GraphFileName = path("Own.cht");
    g.GraphName = "Own.cht";
    g.ChangesMade = true;
    QORTEX1::globals().Cursor_Mode = 2;
    box->answers = {ui::vbYes};
    EXPECT_EQ(g.SaveChangesPrompt(), ui::vbYes);
    EXPECT_TRUE(QFile::exists(path("Own.cht")));
    EXPECT_FALSE(g.ChangesMade);
    EXPECT_TRUE(host->calls.contains("ShowTrackingForm"));
}

// A message box that notes whether the alerts and orders window was visible while it asked.
class AlertsWatchingBox : public ui::MessageBoxService {
public:
    explicit AlertsWatchingBox(QWidget& alerts) : alerts_(alerts) {}
    int msgBox(const QString&, int, const QString&) override
    {
        visibleWhileAsking = alerts_.isVisible();
        return ui::vbNo;
    }
    bool visibleWhileAsking = true;

private:
    QWidget& alerts_;
};

TEST_F(SaveChangesPromptTest, CheckedAlertsWindowIsHiddenWhileAsking)
{
    AlertFormNew alerts;
    alerts.show();
    Qortex2::globals().Alertform = &alerts;
    host->alertsChecked = true;
    auto watching = std::make_shared<AlertsWatchingBox>(alerts);
    AppContext::current().setService<ui::MessageBoxService>(watching);
    Graph_Window g;
    g.ChangesMade = true;
    EXPECT_EQ(g.SaveChangesPrompt(), ui::vbNo);
    EXPECT_FALSE(watching->visibleWhileAsking);
    EXPECT_TRUE(alerts.isVisible());
    Qortex2::globals().Alertform = nullptr;
}

TEST_F(SaveChangesPromptTest, YesOnAReadOnlyFileCancels)
{
    const QString file = path("ro.cht");
    ASSERT_TRUE(writeAll(file, "x"));
    ASSERT_TRUE(platform::FileSys::setReadOnly(file, true));
    Graph_Window g;
    g.GraphFileName = file;
    g.GraphName = "ro.cht";
    g.ChangesMade = true;
    box->answers = {ui::vbYes};
    EXPECT_EQ(g.SaveChangesPrompt(3), ui::vbCancel);
    ASSERT_EQ(box->calls.size(), 2u);
    EXPECT_TRUE(box->calls[1].prompt.contains("'read only'"));
    EXPECT_TRUE(g.ChangesMade);
}

TEST_F(SaveChangesPromptTest, NeverSavedChartInAWorkspaceSaveGoesToSaveAs)
{
    Graph_Window g;
    g.GraphName = "Acme";
    g.ChangesMade = true;
    // Cancelled dialog: Cancel.
    EXPECT_EQ(g.SaveChangesPrompt(0, true), ui::vbCancel);
    EXPECT_TRUE(box->calls.empty());
    EXPECT_EQ(host->saveAsArgs,
              QStringList({"Acme", "cht", "Corvane Trader Chart Files (*.cht)|*.cht|All Files (*.*)|*.*", "0",
                           chartsFolder(), "40", "offered"}));
    EXPECT_TRUE(g.ToolTipTimerEnabled);

    // A chosen path (cut at its first character 0) is saved with the data-values choice.
    host->saveAsAnswer = path("Chosen.cht") + QChar(0) + "junk";
    host->saveAsDataChoice = true;
    EXPECT_EQ(g.SaveChangesPrompt(0, true), ui::vbYes);
    EXPECT_EQ(g.GraphFileName, path("Chosen.cht"));
    EXPECT_TRUE(QFile::exists(path("Chosen.cht")));
    EXPECT_FALSE(Qortex2::globals().FileSave_SaveDataValuesFlag);
    EXPECT_FALSE(g.ChangesMade);
}

} // namespace
