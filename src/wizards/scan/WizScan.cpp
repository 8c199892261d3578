#include "wizards/scan/WizScan.h"

#include "chart/Graph_Window.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/DialogPlacement.h"
#include "core/ui/MessageBox.h"
#include "core/ui/Twips.h"
#include "data/InstType.h"
#include "model/OutputObjectUtils.h"
#include "wizards/InstrumentLists.h"
#include "wizards/WizardRules.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>

namespace corv {

namespace {

constexpr int kPanels = 6;
constexpr int kInstrumentsPanel = 0;
constexpr int kResultsPanel = 5;
constexpr double kDaily = 6;

QRect twips(double left, double top, double width, double height)
{
    return ui::rectFromTwips(left, top, width, height);
}

std::vector<int32_t> tagsOf(const QListWidget* list, bool checkedOnly)
{
    std::vector<int32_t> tags;
    for (int i = 0; i < list->count(); ++i) {
        const QListWidgetItem* item = list->item(i);
        const bool chosen = checkedOnly ? item->checkState() == Qt::Checked : item->isSelected();
        if (chosen)
            tags.push_back(item->data(Qortex2::kEntryNumberRole).toInt());
    }
    return tags;
}

QListWidgetItem* instrumentItem(int32_t index)
{
    const InstType::InstRecord& r = InstType::record(index);
    auto* item = new QListWidgetItem(r.Symbol + QLatin1Char('\t') + r.description);
    item->setData(Qortex2::kEntryNumberRole, index);
    return item;
}

} // namespace

Graph_Window* chartWindowOf(const rt::Variant& v)
{
    if (!v.isObject() || v.isNothing())
        return nullptr;
    auto* ref = dynamic_cast<ChartWindowRef*>(v.object().get());
    return ref ? ref->chart.data() : nullptr;
}

WizScan::WizScan(QWidget* parent) : WizardWindow(parent)
{
    setObjectName(QStringLiteral("WizScan"));
    setWindowTitle(kCaption);
    buildControls();
    fillInstrumentList();
    previewKeys();
}

WizScan::~WizScan() = default;

void WizScan::buildControls()
{
    buildStandardControls(HelpBtn, BackBtn, NextBtn, Cancelbtn, WizardPanel);
    const char* captions[kPanels] = {nullptr,
                                     "Select the chart template to apply to each instrument.",
                                     "Select a periodicity for the scan.",
                                     "Select the condition that an instrument must meet.",
                                     "Scanning ...",
                                     nullptr};
    for (int i = 0; i < kPanels; ++i) {
        if (captions[i]) {
            auto* l = new QLabel(QString::fromLatin1(captions[i]), WizardPanel[size_t(i)]);
            l->setGeometry(twips(0, 0, 4572, 375));
        }
    }
    const auto list = [](QWidget* panel, const char* labelName, const QString& text, const char* listName,
                         QLabel*& label, QListWidget*& box) {
        label = new QLabel(text, panel);
        label->setObjectName(QString::fromLatin1(labelName));
        label->setWordWrap(true);
        label->setGeometry(twips(0, 0, 4572, 375));
        box = new QListWidget(panel);
        box->setObjectName(QString::fromLatin1(listName));
        box->setGeometry(twips(0, 480, 4452, 2700));
    };
    list(WizardPanel[kInstrumentsPanel], "Instrument_Label",
         QStringLiteral("Select the ticker symbols that you wish to scan."), "Instrument_List", Instrument_Label,
         Instrument_List);
    Instrument_List->setSelectionMode(QAbstractItemView::MultiSelection);
    list(WizardPanel[kResultsPanel], "Results_Label",
         QStringLiteral("Check the ticker symbols that you wish to add to the chart as chart pages."), "Results_List",
         Results_Label, Results_List);
}

void WizScan::fillInstrumentList()
{
    CORV_PROC("WizScan", "fillInstrumentList");
    Instrument_List->clear();
    for (int32_t i = 1; i <= InstType::instCount(); ++i) {
        const InstType::InstRecord& r = InstType::record(i);
        if (r.pathindex < 0 || r.mergedtoindex != 0 || r.Symbol.isEmpty())
            continue;
        Instrument_List->addItem(instrumentItem(i));
    }
}

void WizScan::WizardSmartMove(QWidget*& alignform)
{
    QORTEX1::FormSmartMove(this, -1, alignform, 0, false);
}

std::optional<int16_t> WizScan::WizardStart(rt::Variant&, rt::Variant&, rt::Variant&, rt::Variant&)
{
    for (int topic = kInstrumentsPanel + 1; topic < kResultsPanel; ++topic)
        wizardobj->SkipTopic(int16_t(topic), WizardRules::kTrue);
    return int16_t(kInstrumentsPanel);
}

std::optional<int16_t> WizScan::WizardNextAbort(int16_t& CurrentTopic)
{
    CORV_PROC("WizScan", "WizardNextAbort");
    if (CurrentTopic != kInstrumentsPanel)
        return int16_t(0);
    const std::vector<int32_t> chosen = tagsOf(Instrument_List, false);
    if (chosen.empty()) {
        ui::MsgBox(kNoInstrumentText, ui::vbExclamation | ui::vbOKOnly, kCaption);
        return WizardRules::kTrue;
    }
    return runScan(chosen) ? int16_t(0) : WizardRules::kTrue;
}

bool WizScan::runScan(const std::vector<int32_t>& chosen)
{
    CORV_PROC("WizScan", "runScan");
    discardChart();
    Results_List->clear();
    if (!newChartWindow)
        return false;
    Graph_Window* chart = newChartWindow();
    if (!chart)
        return false;
    ScanChart = chart;
    // The scan's chart takes no real-time updates until the wizard hands it over.
    chart->IgnoreRealTimeUpdates = true;
    if (!chart->Setup(chosen, kDaily, 0)) {
        discardChart();
        return false;
    }
    for (int32_t index : chosen) {
        QListWidgetItem* item = instrumentItem(index);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        Results_List->addItem(item);
    }
    return true;
}

void WizScan::discardChart()
{
    if (!ScanChart)
        return;
    QWidget* frame = ScanChart->parentWidget() ? ScanChart->parentWidget() : ScanChart.data();
    ScanChart = nullptr;
    delete frame;
}

void WizScan::WizardFinish(rt::Variant& Result, rt::Variant& result2, rt::Variant&, rt::Variant&)
{
    CORV_PROC("WizScan", "WizardFinish");
    if (!ScanChart)
        return;
    ScanChart->IgnoreRealTimeUpdates = false;
    if (QWidget* frame = ScanChart->parentWidget())
        frame->show();
    ScanChart->show();
    Result = rt::Variant::fromObject(std::make_shared<ChartWindowRef>(ScanChart.data()));
    auto checked = std::make_shared<CollectionObject>();
    for (int32_t tag : tagsOf(Results_List, true))
        checked->items.add(rt::Variant::fromLong(tag));
    result2 = rt::Variant::fromObject(checked);
}

void WizScan::WizardCancel(rt::Variant&, rt::Variant&, rt::Variant&, rt::Variant&)
{
    discardChart();
}

} // namespace corv
