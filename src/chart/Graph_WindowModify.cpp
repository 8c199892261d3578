// The window's share of modifying chart content and of retraining: the wizard windows and the
// Modify Data dialog, set up on a new wizard frame beside the main window.

#include "chart/Graph_Window.h"

#include "chart/ChartFrame.h"
#include "chart/ModifyData.h"
#include "core/err/ProcFrame.h"
#include "model/Node.h"
#include "model/OutputObjectUtils.h"
#include "wizards/InstrumentLists.h"
#include "wizards/WizAlert.h"
#include "wizards/WizChart.h"
#include "wizards/WizInd.h"
#include "wizards/WizPred.h"
#include "wizards/wiztrd2.h"

#include <QPushButton>

namespace corv {

namespace {

rt::Variant nodeCollection(const std::vector<std::shared_ptr<Node>>& nodes)
{
    auto c = std::make_shared<CollectionObject>();
    for (const auto& n : nodes)
        c->items.add(rt::Variant::fromObject(n));
    return rt::Variant::fromObject(c);
}

std::unique_ptr<ItemWizard> makeWizard(int16_t type, QWidget* parent)
{
    switch (type) {
    case ObjType::kIndicator:
        return std::make_unique<WizInd::WizInd>(parent);
    case ObjType::kPrediction:
        return std::make_unique<WizPred>(parent);
    case ObjType::kTradingStrategy:
        return std::make_unique<wiztrd2>(parent);
    case ObjType::kAlert:
        return std::make_unique<WizAlert>(parent);
    default:
        return nullptr;
    }
}

// The frame's fields every run sets: the window beside which the wizard shows, the chart, and
// the form's Options button when it is handed over.
void setUpFrame(WizObj& frame, ItemWizard& form, QWidget* main, QWidget* chart, bool optionsButton)
{
    frame.alignform = main;
    form.wizardobj = &frame;
    frame.graph = chart;
    frame.OPTIONBUTTONFLAG = optionsButton && form.OptionsBtn;
    if (frame.OPTIONBUTTONFLAG)
        frame.OPTIONBUTTON = form.OptionsBtn;
}

} // namespace

bool Graph_Window::runModifyWizard(ModifyWizardRun& run)
{
    CORV_PROC("Graph_Window", "runModifyWizard");
    QWidget* main = chartFrame().mainWindow();
    const auto form = makeWizard(run.tool ? run.tool->type : int16_t(0), main);
    if (!form)
        return false;
    WizObj frame;
    frame.Result = nodeCollection(run.Result);
    if (run.tool->nameInResult4)
        frame.result4 = rt::Variant::fromString(run.result4);
    setUpFrame(frame, *form, main, this, run.OPTIONBUTTONFLAG);
    return form->run(frame);
}

void Graph_Window::runModifyDataDialog(const std::shared_ptr<Node>& mergedInstrument)
{
    CORV_PROC("Graph_Window", "runModifyDataDialog");
    auto dialog = std::make_unique<ModifyData>(chartFrame().mainWindow());
    dialog->LocalMergeObject = mergedInstrument;
    dialog->graph = this;
    dialog->showModal();
}

bool Graph_Window::runChartWizard(ChartWizardRun& run)
{
    CORV_PROC("Graph_Window", "runChartWizard");
    QWidget* main = chartFrame().mainWindow();
    WizObj frame;
    auto sources = std::make_shared<CollectionObject>();
    for (int32_t i = 1; i <= run.Result.count(); ++i)
        sources->items.add(rt::Variant::fromObject(run.Result.item(i)), run.Result.keyAt(i));
    frame.Result = rt::Variant::fromObject(sources);
    frame.result2 = rt::Variant::fromDouble(run.result2);
    WizChart wizard(main);
    const bool finished = runWizardWindow(frame, wizard, [&] { return wizard.run(frame, main); });
    run.chosen.clear();
    if (!finished)
        return false;
    // The chosen instruments: instrument-table numbers, or the chart's own data sources.
    if (const rt::Collection* chosen = Qortex2::collectionOf(frame.Result)) {
        for (const rt::Variant& v : *chosen) {
            ChartPageEntry e;
            if (v.isObject())
                e.node = std::dynamic_pointer_cast<Node>(v.object());
            else
                e.inst = v.toLong();
            run.chosen.push_back(std::move(e));
        }
    }
    return true;
}

bool Graph_Window::runRetrainWizard(int16_t kind, const std::vector<std::shared_ptr<Node>>& copies,
                                    const std::vector<bool>& result2, const QString& seriesName)
{
    CORV_PROC("Graph_Window", "runRetrainWizard");
    if (kind != ObjType::kPrediction && kind != ObjType::kTradingStrategy)
        return ChartDocument::runRetrainWizard(kind, copies, result2, seriesName);
    QWidget* main = chartFrame().mainWindow();
    const auto form = makeWizard(kind, main);
    WizObj frame;
    frame.Result = nodeCollection(copies);
    auto pages = std::make_shared<CollectionObject>();
    for (const bool b : result2)
        pages->items.add(rt::Variant::fromBoolean(b));
    frame.result2 = rt::Variant::fromObject(pages);
    frame.result4 = rt::Variant::fromString(seriesName);
    frame.KeepHourGlassAfterLoad = true;
    setUpFrame(frame, *form, main, this, true);
    return form->run(frame);
}

} // namespace corv
