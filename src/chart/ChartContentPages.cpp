// Adding and removing chart pages: every listed instrument without a page gets a transposed copy
// of page 1's node graph on its own data source, every unlisted page goes, and new instruments of
// a chart with predictions or strategies lead to the retraining questions.

#include "chart/ChartDocument.h"

#include "chart/ChartAlertForm.h"
#include "chart/ChartDataSources.h"
#include "chart/GraphSeriesObject.h"
#include "core/err/ErrorTitleStack.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Globals.h"
#include "core/ui/Cursor.h"
#include "core/ui/MessageBox.h"
#include "data/HedgeObject.h"
#include "data/InstType.h"
#include "data/MergeObject.h"
#include "model/NodeDuplication.h"
#include "model/ObjectModule.h"
#include "model/OutputObject.h"
#include "model/RetrainParts.h"
#include "model/datacluster.h"
#include "trading/TradeObject.h"

namespace corv {

namespace {

struct PageKey {
    QString symbol;
    int32_t category = 0;
};

// The symbol and category a data-source node answers; a plain data file answers its name.
PageKey keyOf(const std::shared_ptr<Node>& node)
{
    if (const auto* m = dynamic_cast<const MergeObject*>(node.get()))
        return {m->Symbol, m->Category};
    if (const auto* h = dynamic_cast<const HedgeObject*>(node.get()))
        return {h->Symbol, h->Category};
    if (const auto* i = dynamic_cast<const InstrumentObject*>(node.get()))
        return {i->Symbol, 0};
    return {node ? node->name : QString(), 0};
}

PageKey keyOf(const ChartPageEntry& e)
{
    if (e.node)
        return keyOf(e.node);
    return {InstType::record(e.inst).Symbol, InstType::InstCategory(e.inst)};
}

// A list entry names a page when the symbols are equal and the categories too, or the entry's
// category is unknown (-2).
bool matches(const PageKey& entry, const PageKey& page)
{
    return entry.symbol == page.symbol && (entry.category == page.category || entry.category == -2);
}


// The end of an operation cut short: the caption hidden and the pointer put back.
void endCutShort(ChartDocument& doc)
{
    doc.statusCaption({});
    ui::setMousePointer(ui::vbArrow);
    ui::setMousePointer(ui::vbDefault);
}

} // namespace

void ChartDocument::zzz_addremovechartpages(const std::vector<ChartPageEntry>& InstObjsToAdd, bool ScanningFlag,
                                            bool ScanDoNotRefreshDataFlag)
{
    CORV_PROC("Graph_Window", "zzz_addremovechartpages");
    auto& q1 = QORTEX1::globals();
    auto& q2 = Qortex2::globals();
    if (!ScanningFlag)
        statusCaption(QStringLiteral("Adding/Removing chart pages ..."));

    // The instrument numbers that need a page; the category of the last one examined.
    std::vector<int32_t> addList;
    int32_t category = 0;
    for (const ChartPageEntry& e : InstObjsToAdd) {
        if (e.node)
            continue;
        const PageKey key = keyOf(e);
        category = key.category;
        bool found = false;
        for (int32_t i = 1; i <= Files.count() && !found; ++i)
            found = matches(key, keyOf(Files.item(i)));
        if (!found)
            addList.push_back(e.inst);
    }
    q2.GlobalChartPageClusterChangedFlag = false;
    if (!GraphClipBoard.empty())
        GraphClipBoard.clear();
    if (Category != category)
        Category = int16_t(category);

    bool retrain = false;
    bool newNetworks = false;
    int16_t mode = 3;
    if (!addList.empty()) {
        if (!data)
            err::raise(91);
        bool hasPredictions = false;
        bool hasStrategies = false;
        bool optimised = false;
        for (const auto& s : series) {
            const rt::Variant name = rt::Variant::fromString(s->uniquename);
            const int16_t t = int16_t(data->InputSourceType(name).toLong());
            if (t != ObjType::kPrediction && t != ObjType::kTradingStrategy)
                continue;
            (t == ObjType::kPrediction ? hasPredictions : hasStrategies) = true;
            const auto ref = data->InputSource(name);
            if (const auto* parts = dynamic_cast<const RetrainParts*>(ref ? ref->Source.get() : nullptr))
                optimised = optimised || parts->optimised();
        }
        newNetworks = true;
        if (q2.ChartTemplateFlag) {
            retrain = true;
            mode = 2;
        } else if (hasPredictions || hasStrategies) {
            const QString noun = hasPredictions && hasStrategies ? QStringLiteral("predictions and trading strategies")
                                 : hasStrategies                 ? QStringLiteral("trading strategies")
                                                                 : QStringLiteral("predictions");
            int answer = ui::vbNo;
            if (optimised)
                answer = ui::MsgBox(QStringLiteral("New symbols are being added to a chart that contains ") + noun +
                                        QStringLiteral(".\r\rWould you like to reoptimize the ") + noun +
                                        QStringLiteral(" for these new symbols at this time?"),
                                    ui::vbYesNoCancel | ui::vbQuestion);
            if (answer == ui::vbCancel) {
                endCutShort(*this);
                return;
            }
            if (answer == ui::vbYes) {
                retrain = true;
                mode = 2;
            } else if (!hasPredictions) {
                retrain = true;
                mode = 3;
            }
            if (hasPredictions && !retrain) {
                answer = ui::MsgBox(
                    QStringLiteral("Would you like to retrain the predictions for the new symbols at this time?\r\r"
                                   "   Choose YES, to create a new neural network (weights) for each new symbol.\r"
                                   "   Choose NO, to use the neural network (weights) from the first chart page for "
                                   "each new symbol."),
                    ui::vbYesNoCancel | ui::vbQuestion);
                if (answer == ui::vbCancel) {
                    endCutShort(*this);
                    return;
                }
                retrain = true;
                mode = 3;
                newNetworks = answer == ui::vbYes;
            }
        }
    }

    int32_t changed = 0;
    bool pagesAdded = false;
    bool currentPageChanged = false;
    {
        q1.CurrentChart = chartObject();
        for (int32_t n : addList) {
            auto file = pageDataSource(n);
            auto dc = std::make_shared<datacluster>();
            const int16_t type = file->Object_Type;
            ++file->Graph_Count;
            q1.SkipPredRetrainFlag = !newNetworks;
            ObjectModule::globals().MakeFile_Abort_Flag = false;
            ObjectModule::GetFileTranspose(DataClusters.item(1), dc, Files.item(1), file);
            q1.SkipPredRetrainFlag = false;
            if (ObjectModule::globals().MakeFile_Abort_Flag) {
                --file->Graph_Count;
                q1.CurrentChart = nullptr;
                endCutShort(*this);
                return;
            }
            --file->Graph_Count;
            if (type != ObjType::kMergedInstrument && type != ObjType::kSyntheticInstrument)
                file = pageDataSource(n);
            Files.add(file);
            chartsources::addGraphLink(Files.item(Files.count()), graphLinkObject());
            DataClusters.add(dc);
            zzz_PreSetup_DynamicBars();
            ++changed;
            pagesAdded = true;
            listStrategies(*dc, keyOf(file).symbol);
        }
        q1.CurrentChart = nullptr;
    }

    for (int32_t i = Files.count(); i >= 1; --i) {
        const PageKey page = keyOf(Files.item(i));
        bool keep = Files.count() == 1;
        for (size_t k = 0; k < InstObjsToAdd.size() && !keep; ++k)
            keep = matches(keyOf(InstObjsToAdd[k]), page);
        if (keep)
            continue;
        removePageOrders(i, page.symbol);
        chartsources::removeGraphLink(Files.item(i), graphLinkObject());
        // The shown page is page datanumber (its data source and its cluster `data`).
        const bool currentRemoved = datanumber >= 1 && datanumber <= Files.count() &&
                                    Files.item(datanumber)->uniqueid == Files.item(i)->uniqueid;
        if (currentRemoved) {
            data = nullptr;
            setCurrentPageSource(nullptr);
        }
        Files.remove(i);
        DataClusters.remove(i);
        zzz_PreSetup_DynamicBars();
        if (i < datanumber)
            --datanumber;
        ++changed;
        if (currentRemoved) {
            data = DataClusters.item(1);
            setCurrentPageSource(Files.item(1));
            datanumber = 1;
            currentPageChanged = true;
        }
        for (int32_t r = RecentChartPages.count(); r >= 1; --r) {
            const int32_t v = RecentChartPages.item(r).toLong();
            if (v == i)
                RecentChartPages.remove(r);
            else if (v > i)
                RecentChartPages.item(r) = rt::Variant::fromInteger(int16_t(v - 1));
        }
    }

    if (changed > 0) {
        if (!ScanningFlag)
            zzz_combosetup(true);
        GetDataCollection_Init();
        if (q2.ChartTemplateFlag && !UnloadingFlag) {
            err::TitleScope crumb(QStringLiteral("ARCPagesRefresh"));
            repaintWindow();
        }
        if (retrain) {
            zzz_Graph_Update(true, currentPageChanged, false, false, QString());
            QString text;
            zzz_retrain_rebacktest(false, false, text, mode, newNetworks);
        }
        ChangesMade = true;
    }

    if (ScanningFlag) {
        if (!ScanDoNotRefreshDataFlag)
            zzz_Graph_UpdateData(true, QString(), QString(), false);
        return;
    }
    statusCaption({});
    menu_update();
    if (!ActiveOrders_StrategyUniqueID.isEmpty() || AlertCount > 0 || PortfolioFlag || LoadAllChartPagesFlag ||
        currentPageChanged)
        zzz_Graph_Update(pagesAdded || q2.GlobalChartPageClusterChangedFlag, currentPageChanged, false, false,
                         QString());
    Panel_Resize();
}

// The new page's strategies in the alerts and orders window: one entry for each run of
// consecutive inputs fed by the same strategy.
void ChartDocument::listStrategies(const datacluster& dc, const QString& symbol)
{
    auto* alerts = dynamic_cast<ChartAlertForm*>(Qortex2::globals().Alertform.data());
    if (!alerts)
        return;
    int32_t last = 0;
    for (int16_t i = 1; i <= dc.NumberInputs(); ++i) {
        const auto ref = dc.InputSources(rt::Variant::fromInteger(i));
        if (!ref || !ref->SourceFlag || !ref->Source || ref->Source->Object_Type != ObjType::kTradingStrategy)
            continue;
        const auto* strategy = dynamic_cast<const TradeObject*>(ref->Source.get());
        if (ref->Source->uniqueid == last)
            continue;
        alerts->Add_ActiveStrategy(GraphName, ref->Source->name, symbol, strategy && strategy->ActiveTradingFlag,
                                   uniqueid, ref->Source->uniqueid);
        last = ref->Source->uniqueid;
    }
}

// The alerts, orders and active strategies of a page that goes.
void ChartDocument::removePageOrders(int32_t page, const QString& symbol)
{
    auto* alerts = loadedAlertForm();
    if (!alerts)
        return;
    const auto& dc = DataClusters.item(page);
    for (const auto& s : series) {
        const rt::Variant name = rt::Variant::fromString(s->uniquename);
        const int16_t t = int16_t(dc->InputSourceType(name).toLong());
        const auto ref = dc->InputSource(name);
        const int32_t id = ref && ref->Source ? ref->Source->uniqueid : 0;
        if (t == ObjType::kAlert) {
            alerts->Remove_Alerts(0, symbol, uniqueid, id);
        } else if (t == ObjType::kPrediction || t == ObjType::kTradingStrategy) {
            alerts->Remove_Orders(uniqueid, id);
            alerts->Remove_ActiveStrategy(uniqueid, id);
        }
    }
}

std::shared_ptr<Node> ChartDocument::pageDataSource(int32_t inst)
{
    return InstType::instfileobj(inst, frequency, AfterHoursFlag != 0, false, false, FirstDateLoaded);
}

void ChartDocument::zzz_combosetup(bool) {}
void ChartDocument::Panel_Resize() {}
void ChartDocument::zzz_PreSetup_DynamicBars() {}
bool ChartDocument::zzz_Graph_UpdateData(bool, const QString&, const QString&, bool)
{
    return false;
}
void ChartDocument::statusCaption(const QString&) {}
void ChartDocument::repaintWindow() {}
void ChartDocument::setCurrentPageSource(const std::shared_ptr<Node>&) {}

} // namespace corv
