// Tools > Export Chart/Data: the chart export wizard, then the export it chose: chart data values
// through temporary data clusters and their text export, the chart image, or a spreadsheet view.
#include "mainwindow/Mainform.h"

#include "chart/DataSourceSymbol.h"
#include "chart/Graph_Window.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Globals.h"
#include "core/helpers/Progress.h"
#include "core/ui/Cursor.h"
#include "mainwindow/ChartCalls.h"
#include "model/ObjectModule.h"
#include "model/OutputObject.h"
#include "model/datacluster.h"
#include "wizards/InstrumentLists.h"
#include "wizards/WizObj.h"
#include "wizards/export/WizExport.h"

namespace corv {

namespace {

// The separator text of a separator code: 1 the list separator, 2 a tab, 3 one blank.
QString separatorText(int16_t code)
{
    switch (code) {
    case 2:
        return QStringLiteral("\t");
    case 3:
        return QStringLiteral(" ");
    default:
        return QORTEX1::globals().ListSeparator;
    }
}

// The output references of the chosen data items on chart page d (item order).
std::vector<std::shared_ptr<OutputObject>> itemsOfPage(const rt::Collection& items, int32_t d)
{
    std::vector<std::shared_ptr<OutputObject>> refs;
    for (const rt::Variant& item : items) {
        const rt::Collection* perPage = Qortex2::collectionOf(item);
        if (!perPage || d > perPage->count())
            continue;
        const rt::Variant& ref = perPage->item(d);
        if (auto outobj = ref.isObject() ? std::dynamic_pointer_cast<OutputObject>(ref.object()) : nullptr)
            refs.push_back(std::move(outobj));
    }
    return refs;
}

// Step 6 for chart data (Results 1, 6 and 12): one temporary data cluster per exported page.
void exportChartData(Graph_Window& graph, int16_t result, const rt::Collection* fileNames,
                     const rt::Collection& items, int16_t separator)
{
    const int32_t pages = graph.Files.count();
    const int32_t startindex = result == 1 ? graph.datanumber : 1;
    const int32_t endindex = result == 1 ? graph.datanumber : pages;
    for (int32_t d = startindex; d <= endindex; ++d) {
        auto data = std::make_shared<datacluster>();
        data->Setup(datacluster::kTrue, graph.frequency, 0, 0);
        for (const auto& outobj : itemsOfPage(items, d))
            data->AddInput(outobj, outobj->name(), 0, 0);
        const int32_t refreshid = ObjectModule::NewRefreshId();
        data->Refresh(graph.uniqueid, d, refreshid, datacluster::kTrue, 0, rt::Variant(), graph.ActualfirstDateLoaded,
                      graph.ActuallastDateLoaded, datacluster::kTrue);
        QString FileName;
        if (fileNames && fileNames->count() > 0)
            FileName = (startindex == endindex || result == 12) ? fileNames->item(1).toString()
                                                                 : fileNames->item(d).toString();
        QString tickersymbol;
        int16_t AppendFlag = 0;
        if (result == 12) {
            tickersymbol = chartdetail::dataSourceSymbol(graph.Files.item(d).get());
            AppendFlag = d > startindex ? datacluster::kTrue : int16_t(0);
        }
        data->Export(FileName, graph.frequency, separatorText(separator), rt::Variant::fromString(QString()),
                     tickersymbol, AppendFlag, 0);
    }
}

} // namespace

void Mainform::Tools_DataExport_Menuitem_Click()
{
    CORV_PROC("Mainform", "Tools_DataExport_Menuitem_Click");
    Graph_Window* graph = activeChart();
    // The menu item is enabled only with a chart window active; without one there is nothing to
    // export.
    if (!graph)
        return;
    Qortex2::ClearErrorFlag();
    ui::setMousePointer(ui::vbHourglass);
    hideAlertWindowIfChecked();
    {
        WizObj Wizard;
        bool finished = false;
        {
            WizExport wizfrm(this);
            Wizard.alignform = this;
            wizfrm.wizardobj = &Wizard;
            Wizard.graph = graph;
            const std::vector<QWidget*> panels(wizfrm.WizardPanel.begin(), wizfrm.WizardPanel.end());
            finished = Wizard.Run2(0, &wizfrm, wizfrm.HelpBtn, wizfrm.BackBtn, wizfrm.NextBtn, wizfrm.Cancelbtn, panels)
                           .toBool();
        }
        if (finished && graph) {
            ui::setMousePointer(ui::vbHourglass);
            const int16_t result = int16_t(Wizard.Result.toLong());
            if (result == 1 || result == 6 || result == 12) {
                if (const rt::Collection* items = Qortex2::collectionOf(Wizard.result3))
                    exportChartData(*graph, result, Qortex2::collectionOf(Wizard.result2), *items,
                                    int16_t(Wizard.result4.toLong()));
            } else if (result == 2) {
                const rt::Collection* size = Qortex2::collectionOf(Wizard.result3);
                const int32_t x = size && size->count() >= 1 ? size->item(1).toLong() : 0;
                const int32_t y = size && size->count() >= 2 ? size->item(2).toLong() : 0;
                chartCalls().ExportImage(*graph, Wizard.result4.toBool() ? int16_t(-1) : int16_t(0), x, y,
                                         Wizard.result2.toString());
            } else {
                chartCalls().ExportView(*graph, result, int16_t(Wizard.result4.toLong()), Wizard.result2.toString());
            }
        }
    }
    endOfDialog();
}

} // namespace corv
