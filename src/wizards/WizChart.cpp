#include "wizards/WizChart.h"

#include "core/AppContext.h"
#include "core/err/Error.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/DialogPlacement.h"
#include "core/helpers/Frequency.h"
#include "core/helpers/Globals.h"
#include "core/helpers/Progress.h"
#include "core/platform/FileSys.h"
#include "core/platform/Folders.h"
#include "core/rt/Clock.h"
#include "core/rt/DateTime.h"
#include "core/settings/DirectoryList.h"
#include "core/startup/StartupState.h"
#include "core/ui/Connect.h"
#include "core/ui/MessageBox.h"
#include "core/ui/Twips.h"
#include "data/CatalogueDirectories.h"
#include "data/InstType.h"
#include "data/MergeObject.h"
#include "data/TickerSearch.h"
#include "dialogs/ListObject.h"
#include "dialogs/TemplateTree.h"
#include "model/OutputObjectUtils.h"
#include "wizards/InstrumentLists.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTimer>
#include <QTreeWidget>

#include <set>

namespace corv {

using namespace WizChartRules;

namespace {

constexpr int kHelpTopics[4] = {267, 6, 7, 8};

QRect twips(double left, double top, double width, double height)
{
    return ui::rectFromTwips(left, top, width, height);
}

TRect toTwips(const QWidget* w)
{
    const QRect g = w->geometry();
    return {ui::pixelsToTwipsX(g.x()), ui::pixelsToTwipsY(g.y()), ui::pixelsToTwipsX(g.width()),
            ui::pixelsToTwipsY(g.height())};
}

void place(QWidget* w, const TRect& r)
{
    w->setGeometry(twips(r.left, r.top, r.width, r.height));
}

// The template file of a node: the folder's name is matched without regard to case, so that
// "template" and "Template" reach the same folder.
QString templateFile(const QStringList& nodeTexts)
{
    const QString path = templatePath(platform::Folders::AppPath(), nodeTexts);
    const QString real = platform::FileSys::findCaseInsensitive(path);
    return real.isEmpty() ? path : real;
}

// Ctrl+Alt+E, and no Shift: the user asks for an error report.
bool isBugReportKey(const QKeyEvent* k)
{
    return k->key() == Qt::Key_E && (k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) ==
                                        (Qt::ControlModifier | Qt::AltModifier);
}

QString msgTitle()
{
    return QORTEX1::startupGlobals().MSGBOXTITLE;
}

} // namespace

WizChart::WizChart(QWidget* parent) : WizardWindow(parent)
{
    setObjectName(QStringLiteral("WizChart"));
    setWindowTitle(kCaption);
    buildControls();
    Form_Load();
    previewKeys();
}

WizChart::~WizChart() = default;

void WizChart::buildControls()
{
    buildStandardControls(HelpBtn, BackBtn, NextBtn, Cancelbtn, WizardPanel);
    const auto label = [](QWidget* panel, const char* name, const QString& text, bool bold, const QRect& r) {
        auto* l = new QLabel(text, panel);
        l->setObjectName(QString::fromLatin1(name));
        QFont f = l->font();
        f.setBold(bold);
        l->setFont(f);
        l->setGeometry(r);
        return l;
    };
    // Template page.
    QWidget* p0 = WizardPanel[0];
    Label2 = label(p0, "Label2", "Select the chart template you wish to use:", true, twips(0, 0, 4215, 375));
    TreeView1 = new QTreeWidget(p0);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setGeometry(twips(0, 240, 5655, 1935));
    // Periodicity page.
    QWidget* p1 = WizardPanel[1];
    Intro_Image = label(p1, "Intro_Image", QString(), false, twips(0, 0, 1155, 3375));
    Intro_Image->setFrameShape(QFrame::Box);
    Periodicity_Label =
        label(p1, "Periodicity_Label", "Select a periodicity for the chart.", true, twips(1440, 120, 2895, 255));
    const char* options[4] = {"Daily", "Weekly", "Monthly", "Intraday"};
    const double tops[4] = {1080, 1560, 2040, 600};
    for (int i = 0; i < 4; ++i) {
        auto* o = new QRadioButton(QString::fromLatin1(options[i]), p1);
        o->setObjectName(QString("SSOption1_%1").arg(i));
        o->setGeometry(twips(1440, tops[i], 975, 255));
        SSOption1[size_t(i)] = o;
    }
    BarSizeText = new QLineEdit(QStringLiteral("1"), p1);
    BarSizeText->setObjectName(QStringLiteral("BarSizeText"));
    BarSizeText->setAlignment(Qt::AlignRight);
    BarSizeText->setGeometry(twips(2500, 600, 735, 285));
    BarSizeText->hide();
    Combo1 = new QComboBox(p1);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setGeometry(twips(3300, 600, 1392, 315));
    Combo1->hide();
    DateLabel = label(p1, "DateLabel", "Choose how far back to initially load data", true, twips(1440, 2520, 3675, 255));
    SSDateCombo1 = new QDateEdit(p1);
    SSDateCombo1->setObjectName(QStringLiteral("SSDateCombo1"));
    SSDateCombo1->setCalendarPopup(true);
    SSDateCombo1->setDateRange(rt::toQDate(earliestDate()), rt::toQDate(latestDate()));
    SSDateCombo1->setDate(rt::toQDate(rt::Date()));
    SSDateCombo1->setGeometry(twips(1800, 2880, 1635, 255));
    // Category page.
    QWidget* p2 = WizardPanel[2];
    Category_Label = label(p2, "Category_Label", "Select the type of financial instrument you wish to chart.", true,
                           twips(0, 0, 4215, 375));
    Category_List = new QListWidget(p2);
    Category_List->setObjectName(QStringLiteral("Category_List"));
    Category_List->setSortingEnabled(true);
    Category_List->setGeometry(twips(960, 600, 2532, 2700));
    // Instruments page.
    QWidget* p3 = WizardPanel[3];
    Instrument_Label =
        label(p3, "Instrument_Label", "Select the stock(s) that you wish to chart.", true, twips(0, 0, 4572, 192));
    Instrument_Label->setWordWrap(true);
    ssOption2[0] = new QRadioButton(QStringLiteral("Sort by symbol"), p3);
    ssOption2[1] = new QRadioButton(QStringLiteral("Sort by name"), p3);
    ssOption2[0]->setGeometry(twips(0, 400, 1362, 195));
    ssOption2[1]->setGeometry(twips(1500, 400, 1242, 195));
    for (int i = 0; i < 2; ++i)
        ssOption2[size_t(i)]->setObjectName(QString("ssOption2_%1").arg(i));
    ssOption2[0]->setChecked(true);
    Check1 = new QCheckBox(QStringLiteral("Selected items only"), p3);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setGeometry(twips(3300, 400, 1722, 195));
    Instrument_List = new QListWidget(p3);
    Instrument_List->setObjectName(QStringLiteral("Instrument_List"));
    Instrument_List->setSelectionMode(QAbstractItemView::MultiSelection);
    Instrument_List->setSortingEnabled(true);
    Instrument_List->setGeometry(twips(0, 660, 4452, 1740));
    Label1 = label(p3, "Label1", "NOTE: Use the scroll bar or type a symbol to find items.", false,
                   twips(0, 2460, 4335, 255));
    Label1->hide();
    AddNewTicker_Button = new QPushButton(QStringLiteral("Add New Ticker Symbol"), p3);
    AddNewTicker_Button->setObjectName(QStringLiteral("AddNewTicker_Button"));
    AddNewTicker_Button->setGeometry(twips(0, 3060, 2895, 315));
    AddNewTicker_Button->hide();
    RemoveTicker_Button = new QPushButton(QStringLiteral("&Remove Ticker Symbol(s)"), p3);
    RemoveTicker_Button->setObjectName(QStringLiteral("RemoveTicker_Button"));
    RemoveTicker_Button->setGeometry(twips(3000, 3060, 2055, 315));

    // Events.
    ui::connect(TreeView1, &QTreeWidget::itemClicked, this, [this] { TreeViewDoubleClickOK = true; });
    ui::connect(TreeView1, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* node) {
        Qortex2::setNodePicture(node, 2);
        TreeViewDoubleClickOK = false;
    });
    ui::connect(TreeView1, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* node) {
        Qortex2::setNodePicture(node, 1);
        TreeViewDoubleClickOK = false;
    });
    ui::connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (TreeViewDoubleClickOK && wizardobj)
            wizardobj->NextButton_Click();
    });
    for (QRadioButton* o : SSOption1) {
        ui::connect(o, &QRadioButton::clicked, this, [this] {
            if (zzz_barsizevalid())
                zzz_SetupFirstDateLoaded();
        });
    }
    ui::connect(Combo1, &QComboBox::activated, this, [this] { zzz_SetupFirstDateLoaded(); });
    ui::connect(Category_List, &QListWidget::currentRowChanged, this, [this] { Category_List_Click(); });
    ui::connect(Category_List, &QListWidget::itemDoubleClicked, this, [this] {
        if (wizardobj)
            wizardobj->NextButton_Click();
    });
    for (int i = 0; i < 2; ++i)
        ui::connect(ssOption2[size_t(i)], &QRadioButton::clicked, this, [this, i] { SSOption2_Click(i); });
    ui::connect(Check1, &QCheckBox::clicked, this, [this] { refillInstrumentList(); });
    ui::connect(Instrument_List, &QListWidget::itemDoubleClicked, this, [this] {
        if (wizardobj)
            wizardobj->NextButton_Click();
    });
    ui::connect(AddNewTicker_Button, &QPushButton::clicked, this, [this] { AddNewTicker_Button_Click(); });
    ui::connect(RemoveTicker_Button, &QPushButton::clicked, this, [this] { RemoveTicker_Button_Click(); });
    listobj = std::make_unique<ListObject>();
    listobj->attach(Instrument_List);
}

void WizChart::Form_Load()
{
    CORV_PROC("WizChart", "Form_Load");
    Qortex2::TemplateTreeViewFill(TreeView1, platform::Folders::AppPath() + "/template", "cht", "Chart Templates",
                                  kNoTemplate, true, true, QString(), 0, false);
    FileModule::SetOmegaImportDirectory(true);
    for (int i = 0; i < 4; ++i)
        WizardPanel[size_t(i)]->setProperty("HelpContextID", kHelpTopics[i]);
    SSOption1[Intraday]->show();
    Combo1->show();
    BarSizeText->show();
    BarSizeFlag = true;
    const auto& g = QORTEX1::globals();
    if (g.AllowTickbyTick && !(g.RealTimeServer == 6 && g.RealTimeServerName.toUpper().contains("VELNOR"))) {
        Combo1->addItem("Range Bars", 24);
        Combo1->addItem("Volume Bars", 22);
        Combo1->addItem("Tick Bars", 27);
        Combo1->addItem("Second Bars", 21);
    }
    Combo1->addItem("Minute Bars", 14);
    Combo1->setCurrentIndex(Combo1->count() - 1);
    Combo1->addItem("Hour Bars", 7);
    BarSizeText->setText("5");
    zzz_SetupFirstDateLoaded();
    zzz_SetAddTickerButtonCaption();
}

bool WizChart::run(WizObj& frame, QWidget* alignform)
{
    frame.alignform = alignform;
    const std::vector<QWidget*> panels(WizardPanel.begin(), WizardPanel.end());
    return frame.Run2(0, this, HelpBtn, BackBtn, NextBtn, Cancelbtn, panels).toBool();
}

// ---- Periodicity page

Periodicity WizChart::periodicity() const
{
    for (int i = 0; i < 4; ++i)
        if (SSOption1[size_t(i)]->isChecked())
            return Periodicity(i);
    return Intraday;
}

int32_t WizChart::unitCode() const
{
    return Combo1->currentData().toInt();
}

double WizChart::pageFrequency(bool numericTest) const
{
    return WizChartRules::pageFrequency(periodicity(), unitCode(), BarSizeText->text(), numericTest);
}

double WizChart::shownDate() const
{
    return rt::fromQDate(SSDateCombo1->date());
}

void WizChart::setShownDate(double serial)
{
    SSDateCombo1->setDate(rt::toQDate(serial));
}

bool WizChart::zzz_barsizevalid()
{
    CORV_PROC("WizChart", "zzz_barsizevalid");
    const QString message = barSizeMessage(periodicity(), unitCode(), BarSizeText->text());
    if (message.isEmpty())
        return true;
    ui::MsgBox(message, ui::vbExclamation | ui::vbOKOnly, kCaption);
    if (!BarSizeText->text().isEmpty())
        BarSizeText->setSelection(0, int(BarSizeText->text().size()));
    BarSizeText->setFocus();
    return false;
}

void WizChart::zzz_SetupFirstDateLoaded()
{
    CORV_PROC("WizChart", "zzz_SetupFirstDateLoaded");
    const int index = defaultDateIndex(pageFrequency(true));
    const auto& defaults = QORTEX1::globals().DefaultFirstDateLoaded;
    const double remembered = index >= 1 && index < int(defaults.size()) ? defaults[size_t(index)] : 0;
    const FirstDate f = firstDateLoaded(shownDate(), OldDefaultDate, remembered, rt::Date());
    if (f.keep)
        return;
    if (f.warn)
        ui::MsgBox(dateRangeWarning(), ui::vbOKOnly, msgTitle());
    OldDefaultDate = f.date;
    setShownDate(OldDefaultDate);
}

// ---- Category page

void WizChart::zzz_fillcategorylist()
{
    CORV_PROC("WizChart", "zzz_fillcategorylist");
    const double freq = pageFrequency();
    const Qortex2::OtherInstruments others =
        wizardobj ? Qortex2::otherInstrumentsOf(wizardobj->result3) : Qortex2::OtherInstruments{};
    const QSignalBlocker block(Category_List);
    Category_List->clear();
    for (int16_t code = -1; code <= 20; ++code) {
        if (InstType::typeinstcol(code)->count() > 0 &&
            Qortex2::CheckInstrumentsAvailable(code, others, freq, false, false)) {
            auto* item = new QListWidgetItem(Qortex2::categoryListText(code));
            item->setData(Qortex2::kEntryNumberRole, code);
            Category_List->addItem(item);
        }
    }
    Category_List->setCurrentRow(-1);
}

void WizChart::zzz_SetAddTickerButtonCaption()
{
    const auto& g = QORTEX1::globals();
    const QString caption = addTickerCaption(g.RealTimeServer, g.RealTimeServerName);
    const double room = ui::pixelsToTwipsX(AddNewTicker_Button->width()) - 240;
    const double need = ui::pixelsToTwipsX(fontMetrics().horizontalAdvance(caption));
    AddNewTicker_Button->setText(room > need ? caption : QStringLiteral("Add New Ticker Symbol"));
}

void WizChart::Category_List_Click()
{
    QListWidgetItem* item = Category_List->currentItem();
    if (!item)
        return;
    const int16_t c = int16_t(item->data(Qortex2::kEntryNumberRole).toInt());
    Instrument_Label->setText(instrumentLabelText(c));
    Instrument_Label->setProperty("Tag", instrumentLabelTag(c));
}

void WizChart::selectCategoryRow(int16_t cat)
{
    for (int i = Category_List->count() - 1; i >= 0; --i)
        if (Category_List->item(i)->data(Qortex2::kEntryNumberRole).toInt() == cat) {
            Category_List->setCurrentRow(i);
            return;
        }
}

void WizChart::setTickerButtons(double freq)
{
    const auto& g = QORTEX1::globals();
    const bool on = tickerButtonsEnabled(g.RealTimeServer, g.RealTimeServer_Markets, g.RealTimeServer_EndofDayFlag,
                                         freq);
    AddNewTicker_Button->setEnabled(on);
    AddNewTicker_Button->setVisible(on);
    RemoveTicker_Button->setEnabled(on);
    RemoveTicker_Button->setVisible(on);
}

// ---- Instruments page

void WizChart::refillInstrumentList()
{
    CORV_PROC("WizChart", "refillInstrumentList");
    const double freq = pageFrequency();
    if (QListWidgetItem* item = Category_List->currentItem())
        Category = int16_t(item->data(Qortex2::kEntryNumberRole).toInt());
    Qortex2::MakeInstrumentList(Instrument_List, Category, ssOption2[0]->isChecked() ? -1 : 0, Label1,
                                wizardobj ? Qortex2::otherInstrumentsOf(wizardobj->result3)
                                          : Qortex2::OtherInstruments{},
                                freq, false, Check1->isChecked(), QString(), QString(), ShowDataSavedFlag);
}

void WizChart::SSOption2_Click(int index)
{
    refillInstrumentList();
    Label1->setText(index == 0 ? "NOTE: Use the scroll bar or type a symbol to find items."
                               : "NOTE: Use the scroll bar or type a name to find items.");
    if (Instrument_List->isVisible() && Instrument_List->isEnabled())
        Instrument_List->setFocus();
}

void WizChart::AddNewTicker_Button_Click()
{
    if (!wizardobj)
        return;
    Qortex2::AddNewTicker_ButtonProcess(pageFrequency(), Category_List, Instrument_List,
                                        ssOption2[0]->isChecked() ? -1 : 0, Check1->isChecked(), Label1, *wizardobj);
}

void WizChart::RemoveTicker_Button_Click()
{
    CORV_PROC("WizChart", "RemoveTicker_Button_Click");
    QListWidgetItem* current = Category_List->currentItem();
    if (!current)
        return;
    const int16_t cat = int16_t(current->data(Qortex2::kEntryNumberRole).toInt());
    const bool symbolFirst = ssOption2[0]->isChecked();
    for (int i = 0; i < Instrument_List->count(); ++i) {
        QListWidgetItem* item = Instrument_List->item(i);
        if (!item->isSelected() || item->data(Qortex2::kEntryNumberRole).toInt() == 0)
            continue;
        const QString text = item->text();
        const int tab = int(text.indexOf('\t'));
        const QString first = text.left(tab), second = text.mid(tab + 1);
        const QString ticker = symbolFirst ? first : second;
        const QString description = symbolFirst ? second : first;
        if (ObjectModule::RemoveTickerCheck(ticker))
            ObjectModule::SearchForTickerInLSTfiles(ticker, description, cat, true);
        else
            ui::MsgBox(ticker + "(" + description + ") was unable to be removed because it is currently in use.\r\r"
                                                    "In order to remove this ticker please close any chart that "
                                                    "uses it and try again.",
                       ui::vbOKOnly, msgTitle());
    }
    Instrument_List->clear();
    Category = cat;
    Qortex2::MakeInstrumentList(Instrument_List, Category, symbolFirst ? -1 : 0, Label1,
                                Qortex2::otherInstrumentsOf(wizardobj ? wizardobj->result3 : rt::Variant()),
                                pageFrequency(), false, Check1->isChecked(), QString(), QString(), ShowDataSavedFlag);
}

// ---- The frame's call-backs

void WizChart::WizardSmartMove(QWidget*& alignform)
{
    // The saved place (twips; left and top relative to the main window), kept in the settings
    // under "WizChart" of section "WindowStates".
    QORTEX1::DialogPosition& p = QORTEX1::globals().WizChart;
    QORTEX1::FormSmartMove_SavedPosition(this, -1, p.left, p.top, p.width, p.height, alignform, 0, false, false);
}

std::optional<int16_t> WizChart::WizardStart(rt::Variant& Result, rt::Variant& result2, rt::Variant& result3,
                                             rt::Variant&)
{
    CORV_PROC("WizChart", "WizardStart");
    const rt::Collection* chartSources = Qortex2::collectionOf(Result);
    if (!chartSources || chartSources->count() == 0) {
        SSOption1[Intraday]->click();
        ShowDataSavedFlag = false;
        return int16_t(0);
    }
    // A chart whose instruments are changed.
    const double freq = result2.toDouble();
    if (freq == 4 || freq == 5 || freq == 6) {
        SSOption1[size_t(freq == 6 ? Daily : freq == 5 ? Weekly : Monthly)]->click();
    } else {
        SSOption1[Intraday]->click();
        const int32_t base = QORTEX1::FrequencyNew_GetBaseFrequency(freq);
        const int row = Combo1->findData(base);
        if (row >= 0) {
            Combo1->setCurrentIndex(row);
            zzz_SetupFirstDateLoaded();
        }
    }
    const auto sourceOf = [](const rt::Variant& v) {
        auto s = v.isObject() ? std::dynamic_pointer_cast<MergeObject>(v.object()) : nullptr;
        if (!s)
            err::raise(438, "Object doesn't support this property or method");
        return s;
    };
    zzz_fillcategorylist();
    const int16_t cat = sourceOf(chartSources->item(1))->Category;
    selectCategoryRow(cat);
    const Qortex2::FrequencyLimits limits = Qortex2::frequencyLimits(freq, false);
    InstCollection = InstType::typeinstcol(cat);
    auto extrasObject = std::make_shared<CollectionObject>();
    rt::Collection* extras = &extrasObject->items;
    std::set<QString> chosen;
    for (int32_t i = chartSources->count(); i >= 1; --i) {
        const rt::Variant& v = chartSources->item(i);
        const auto source = sourceOf(v);
        chosen.insert(source->Symbol.toUpper());
        const int32_t* index = InstCollection->find(source->Symbol);
        if (!index) {
            if (!source->Symbol.contains("(data saved"))
                extras->add(v);
        } else {
            const InstType::InstRecord& r = InstType::record(*index);
            if (r.minfrequency < freq || r.maxfrequency > limits.cutofffreq)
                extras->add(v);
        }
    }
    std::set<int32_t> keys;
    for (int32_t k = 1; k <= InstCollection->count(); ++k)
        if (chosen.count(InstType::record(InstCollection->item(k)).Symbol.toUpper()) != 0)
            keys.insert(k);
    for (int32_t k = 1; k <= extras->count(); ++k)
        keys.insert(-k);
    result3 = rt::Variant::fromObject(extrasObject);
    ShowDataSavedFlag = true;
    Category = cat;
    Qortex2::MakeInstrumentList(Instrument_List, Category, ssOption2[0]->isChecked() ? -1 : 0, Label1,
                                Qortex2::otherInstrumentsOf(result3), freq, false, Check1->isChecked(), QString(),
                                QString(), ShowDataSavedFlag);
    Instrument_List->setEnabled(false);
    Instrument_List->setVisible(false);
    for (int i = 0; i < Instrument_List->count(); ++i)
        if (keys.count(Instrument_List->item(i)->data(Qortex2::kEntryNumberRole).toInt()) != 0)
            Instrument_List->item(i)->setSelected(true);
    Instrument_List->setVisible(true);
    Instrument_List->setEnabled(true);
    if (QListWidgetItem* item = Category_List->currentItem())
        LastCat = int16_t(item->data(Qortex2::kEntryNumberRole).toInt());
    setTickerButtons(freq);
    WizardPanel_Resize(0);
    wizardobj->SkipTopic(0, -1);
    wizardobj->SkipTopic(1, -1);
    return int16_t(3);
}

std::optional<int16_t> WizChart::WizardNextAbort(int16_t& CurrentTopic)
{
    CORV_PROC("WizChart", "WizardNextAbort");
    constexpr int16_t kStay = -1, kGo = 0;
    switch (CurrentTopic) {
    case 0: {
        QTreeWidgetItem* node = TreeView1->currentItem();
        if (node && node->isSelected() && Qortex2::nodePicture(node) == 3)
            return kGo;
        ui::MsgBox(noTemplateMessage(), ui::vbExclamation, kCaption);
        return kStay;
    }
    case 1:
        if (!zzz_barsizevalid())
            return kStay;
        zzz_fillcategorylist();
        return kGo;
    case 2: {
        QListWidgetItem* row = Category_List->currentItem();
        if (!row || !row->isSelected()) {
            ui::MsgBox("You must select a financial instrument type before proceeding", ui::vbExclamation, kCaption);
            return kStay;
        }
        const int16_t oldpointer = QORTEX1::HourGlassBegin();
        const int16_t code = int16_t(row->data(Qortex2::kEntryNumberRole).toInt());
        InstCollection = InstType::typeinstcol(code);
        if (code != LastCat) {
            if (!Instrument_List->selectedItems().isEmpty() && wizardobj->SkipTopic(0) != 0 &&
                ui::MsgBox(categoryChangeQuestion(row->text(), LastCat), ui::vbQuestion | ui::vbYesNo, kCaption) ==
                    ui::vbNo) {
                QORTEX1::HourGlassEnd(oldpointer);
                return kStay;
            }
            Instrument_List->clear();
            Check1->setChecked(false);
            LastCat = code;
            const double freq = pageFrequency();
            setTickerButtons(freq);
            Category = code;
            const int32_t base = QORTEX1::FrequencyNew_GetBaseFrequency(freq);
            Qortex2::MakeInstrumentList(Instrument_List, Category, ssOption2[0]->isChecked() ? -1 : 0, Label1,
                                        Qortex2::otherInstrumentsOf(wizardobj->result3), freq,
                                        base == 24 || base == 22, Check1->isChecked(), QString(), QString(),
                                        ShowDataSavedFlag);
            if (Category_List->isVisible())
                Category_List->setFocus();
            WizardPanel_Resize(0);
        }
        QORTEX1::HourGlassEnd(oldpointer);
        return kGo;
    }
    case 3: {
        const QString tag = Instrument_Label->property("Tag").toString();
        if (!Instrument_List->isEnabled()) {
            ui::MsgBox(noInstrumentAvailableMessage(tag), ui::vbExclamation, kCaption);
            return kStay;
        }
        QListWidgetItem* current = Instrument_List->currentItem();
        if (!current) {
            ui::MsgBox(noInstrumentMessage(tag), ui::vbExclamation, kCaption);
            return kStay;
        }
        if (Instrument_List->selectedItems().isEmpty())
            current->setSelected(true);
        return kGo;
    }
    default:
        return kGo;
    }
}

void WizChart::WizardNextFinish(int16_t& topic)
{
    switch (topic) {
    case 1:
        for (QRadioButton* o : SSOption1)
            if (o->isChecked())
                o->setFocus();
        break;
    case 2:
        if (Category_List->isVisible())
            Category_List->setFocus();
        break;
    case 3:
        if (Instrument_List->isVisible() && Instrument_List->isEnabled())
            Instrument_List->setFocus();
        break;
    default:
        break;
    }
}

QStringList WizChart::nodePath(QTreeWidgetItem* node)
{
    QStringList texts;
    for (; node; node = node->parent())
        texts.prepend(node->text(0));
    return texts;
}

void WizChart::WizardFinish(rt::Variant& Result, rt::Variant& result2, rt::Variant& result3, rt::Variant& result4)
{
    CORV_PROC("WizChart", "WizardFinish");
    // The caller gives the pointer back once it has built the chart.
    QORTEX1::HourGlassBegin();
    const rt::Collection* extras = Qortex2::collectionOf(result3);
    auto instcolObject = std::make_shared<CollectionObject>();
    rt::Collection* instcol = &instcolObject->items;
    for (int i = 0; i < Instrument_List->count(); ++i) {
        QListWidgetItem* item = Instrument_List->item(i);
        if (!item->isSelected())
            continue;
        const int32_t n = item->data(Qortex2::kEntryNumberRole).toInt();
        if (n > 0) {
            instcol->add(rt::Variant::fromLong(InstCollection->item(n)));
        } else {
            if (!extras)
                err::raise(91, "Object variable or With block variable not set");
            instcol->add(extras->item(-n));
        }
    }
    Result = rt::Variant::fromObject(instcolObject);
    result2 = rt::Variant::fromDouble(pageFrequency());
    QTreeWidgetItem* node = TreeView1->currentItem();
    if (!node || !node->isSelected() || node->text(0) == kNoTemplate)
        result3 = rt::Variant::fromString(QString());
    else
        result3 = rt::Variant::fromString(templateFile(nodePath(node)));
    result4 = rt::Variant::fromSingle(float(shownDate()));
    const int index = defaultDateIndex(result2.toDouble());
    auto& defaults = QORTEX1::globals().DefaultFirstDateLoaded;
    if (index >= 1 && index < int(defaults.size()))
        defaults[size_t(index)] = result4.toDouble();
}

// ---- Layout

void WizChart::WizardPanel_Resize(int16_t index)
{
    if (index > 0)
        return;
    PageControls c{toTwips(TreeView1),      toTwips(Intro_Image),       toTwips(Intro_Image),
                   toTwips(Periodicity_Label), {toTwips(SSOption1[0]), toTwips(SSOption1[1]), toTwips(SSOption1[2]),
                                                toTwips(SSOption1[3])},
                   toTwips(BarSizeText),    toTwips(Combo1),            toTwips(DateLabel),
                   toTwips(SSDateCombo1),   toTwips(Category_Label),    toTwips(Category_List),
                   toTwips(Instrument_Label), {toTwips(ssOption2[0]), toTwips(ssOption2[1])},
                   toTwips(Check1),         toTwips(Instrument_List),   toTwips(Label1),
                   toTwips(AddNewTicker_Button), toTwips(RemoveTicker_Button)};
    const TRect panel = toTwips(WizardPanel[0]);
    const auto wrapHeight = [this](Wrapped which, double width) {
        QLabel* l = which == Wrapped::Periodicity_Label ? Periodicity_Label
                    : which == Wrapped::Category_Label  ? Category_Label
                                                        : Instrument_Label;
        l->setWordWrap(true);
        return ui::pixelsToTwipsY(l->heightForWidth(ui::twipsToPixelsX(width)));
    };
    const auto placeAddCaption = [this, &c] {
        place(AddNewTicker_Button, c.AddNewTicker_Button);
        zzz_SetAddTickerButtonCaption();
    };
    pageLayout(c, panel.width, panel.height, ui::pixelsToTwipsX(frameGeometry().width()), BarSizeFlag,
               AddNewTicker_Button->isEnabled(), Label1->isEnabled() && !Label1->isHidden(), wrapHeight,
               placeAddCaption);
    place(TreeView1, c.TreeView1);
    place(Intro_Image, c.Intro_Image);
    place(Periodicity_Label, c.Periodicity_Label);
    for (size_t i = 0; i < 4; ++i)
        place(SSOption1[i], c.SSOption1[i]);
    place(BarSizeText, c.BarSizeText);
    place(Combo1, c.Combo1);
    place(DateLabel, c.DateLabel);
    place(SSDateCombo1, c.SSDateCombo1);
    place(Category_Label, c.Category_Label);
    place(Category_List, c.Category_List);
    place(Instrument_Label, c.Instrument_Label);
    place(ssOption2[0], c.ssOption2[0]);
    place(ssOption2[1], c.ssOption2[1]);
    place(Check1, c.Check1);
    place(Instrument_List, c.Instrument_List);
    place(Label1, c.Label1);
    place(AddNewTicker_Button, c.AddNewTicker_Button);
    place(RemoveTicker_Button, c.RemoveTicker_Button);
}

// ---- Keys and window events

bool WizChart::eventFilter(QObject* watched, QEvent* e)
{
    // Entering the bar size selects its whole text, so that typing replaces it.
    if (watched == BarSizeText && e->type() == QEvent::FocusIn && !BarSizeText->text().isEmpty())
        QTimer::singleShot(0, BarSizeText, [box = BarSizeText] { box->selectAll(); });
    // A double-click on a periodicity option presses Next.
    if (e->type() == QEvent::MouseButtonDblClick && wizardobj)
        for (QRadioButton* o : SSOption1)
            if (watched == o) {
                err::guard([this] { wizardobj->NextButton_Click(); });
                return true;
            }
    if (e->type() == QEvent::Resize) {
        for (int i = 0; i < 4; ++i)
            if (watched == WizardPanel[size_t(i)])
                err::guard([this, i] { WizardPanel_Resize(int16_t(i)); });
    }
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool bugReport = isBugReportKey(k);
        if (bugReport || (k->key() == Qt::Key_Delete && wizardobj && wizardobj->CurrentTopic == 0)) {
            err::guard([this, bugReport] { Form_KeyDown(bugReport ? 69 : 46, int16_t(bugReport ? 6 : 0)); });
            return true;
        }
    }
    return WizardWindow::eventFilter(watched, e);
}

void WizChart::keyPressEvent(QKeyEvent* e)
{
    const bool bugReport = isBugReportKey(e);
    if (bugReport || e->key() == Qt::Key_Delete) {
        Form_KeyDown(bugReport ? 69 : 46, int16_t(bugReport ? 6 : 0));
        return;
    }
    WizardWindow::keyPressEvent(e);
}

void WizChart::Form_KeyDown(int16_t KeyCode, int16_t Shift)
{
    CORV_PROC("WizChart", "Form_KeyDown");
    if (wizardobj) {
        int16_t key = KeyCode, shift = Shift;
        wizardobj->WizardForm_KeyDown(key, shift);
    }
    if (KeyCode == 69 && Shift == 6)
        err::raise(18, "User generated Bug Report");
    if (KeyCode == 46 && wizardobj && wizardobj->CurrentTopic == 0)
        deleteSelectedTemplate();
}

void WizChart::deleteSelectedTemplate()
{
    QTreeWidgetItem* node = TreeView1->currentItem();
    if (!node || !node->isSelected() || Qortex2::nodePicture(node) != 3 || node->text(0) == kNoTemplate)
        return;
    const QString path = templateFile(nodePath(node));
    if (ui::MsgBox("Are you sure that you want to delete the chart template " + path + "?", ui::vbYesNo, kCaption) ==
        ui::vbNo)
        return;
    if (QFile::exists(path) && !QFile::remove(path)) {
        ui::MsgBox("Error trying to delete '" + path +
                       "'.  The existing file may be 'read only' or currently being used by another application.",
                   ui::vbExclamation, msgTitle());
        return;
    }
    delete node;
}

void WizChart::showEvent(QShowEvent* e)
{
    WizardWindow::showEvent(e);
    placeSaved_ = true;
    if (Instrument_List->isVisible() && Instrument_List->isEnabled())
        Instrument_List->setFocus();
}

void WizChart::hideEvent(QHideEvent* e)
{
    // Form unload: the place relative to the main window, for the next run.
    if (placeSaved_) {
        placeSaved_ = false;
        QORTEX1::DialogPosition& p = QORTEX1::globals().WizChart;
        const QWidget* main = parentWidget() ? parentWidget()->window() : nullptr;
        const QPoint origin = main ? main->frameGeometry().topLeft() : QPoint();
        p.left = float(ui::pixelsToTwipsX(frameGeometry().left() - origin.x()));
        p.top = float(ui::pixelsToTwipsY(frameGeometry().top() - origin.y()));
        p.width = float(ui::pixelsToTwipsX(frameGeometry().width()));
        p.height = float(ui::pixelsToTwipsY(frameGeometry().height()));
    }
    WizardWindow::hideEvent(e);
}

} // namespace corv
