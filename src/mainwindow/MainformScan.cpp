// File > Scan Ticker Symbols: the ticker scanning wizard, and the instruments checked in its
// results added as chart pages of the chart the scan built.
#include "mainwindow/Mainform.h"

#include "chart/Graph_Window.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Globals.h"
#include "core/helpers/Progress.h"
#include "core/ui/Cursor.h"
#include "mainwindow/ChartCalls.h"
#include "wizards/InstrumentLists.h"
#include "wizards/WizObj.h"
#include "wizards/scan/WizScan.h"

#include <QAction>

namespace corv {

void Mainform::File_ScanTickerSymbols_Click()
{
    CORV_PROC("Mainform", "File_ScanTickerSymbols_Click");
    Qortex2::ClearErrorFlag();
    ui::setMousePointer(ui::vbHourglass);
    hideAlertWindowIfChecked();
    {
        WizObj Wizard;
        Wizard.alignform = this;
        bool finished = false;
        {
            WizScan wizfrm(this);
            wizfrm.newChartWindow = [this] { return newChartWindow(); };
            const std::vector<QWidget*> panels(wizfrm.WizardPanel.begin(), wizfrm.WizardPanel.end());
            finished = Wizard.Run2(0, &wizfrm, wizfrm.HelpBtn, wizfrm.BackBtn, wizfrm.NextBtn, wizfrm.Cancelbtn, panels)
                           .toBool();
        }
        if (finished) {
            ui::setMousePointer(ui::vbHourglass);
            Graph_Window* chart = chartWindowOf(Wizard.Result);
            const rt::Collection* checked = Qortex2::collectionOf(Wizard.result2);
            if (chart && checked)
                chartCalls().zzz_addremovechartpages(*chart, *checked);
        }
    }
    menu_update();
    endOfDialog();
}

} // namespace corv
