// The chart window's frequency and after-hours change: the selector's events, the checks and
// prompts, and the rebuild of the chart from its own saved form at the new setting.

#include "chart/ChartFrame.h"
#include "chart/ChartLoadRules.h"
#include "chart/FrequencyChangeRules.h"
#include "chart/GraphSeriesObject.h"
#include "chart/Graph_Window.h"
#include "chart/ChartOpenState.h"

#include "core/err/ProcFrame.h"
#include "core/helpers/Frequency.h"
#include "core/helpers/Globals.h"
#include "core/helpers/Progress.h"
#include "core/rt/Convert.h"
#include "core/startup/StartupState.h"
#include "core/ui/Connect.h"
#include "core/ui/Cursor.h"
#include "core/ui/MessageBox.h"
#include "core/ui/Pump.h"
#include "core/ui/Twips.h"
#include "model/Node.h"
#include "model/ObjectModule.h"
#include "model/OutputObject.h"
#include "model/OutputObjectUtils.h"
#include "model/datacluster.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace corv {

namespace {

QString title()
{
    return QORTEX1::startupGlobals().MSGBOXTITLE;
}

void normalPointer()
{
    ui::setMousePointer(ui::vbArrow);
    ui::setMousePointer(ui::vbDefault);
}

} // namespace

int32_t Graph_Window::chosenBase()
{
    const int i = Frequency_Combo->currentIndex();
    return i < 0 ? 0 : Frequency_Combo->itemData(i).toInt();
}

void Graph_Window::placeFrequencyBoxes(bool withText)
{
    const int gap = ui::twipsToPixelsX(60);
    const int top = ui::twipsToPixelsY(15);
    const int left = Frequency_Label->x() + Frequency_Label->width() + gap;
    if (withText) {
        Frequency_Text->move(left, top);
        Frequency_Text->show();
        Frequency_Combo->move(Frequency_Text->x() + Frequency_Text->width() + gap, top);
    } else {
        Frequency_Text->hide();
        Frequency_Combo->move(left, top);
    }
}

void Graph_Window::Frequency_Combo_Click()
{
    CORV_PROC("Graph_Window", "Frequency_Combo_Click");
    ui::clearFloatingPointFlags();
    if (!GraphLoaded)
        return;
    const int32_t base = chosenBase();
    if (base == QORTEX1::FrequencyNew_GetBaseFrequency(frequency))
        return;
    if (base < 7) {
        placeFrequencyBoxes(false);
        Frequency_Change(0, false);
        return;
    }
    placeFrequencyBoxes(true);
    if (FrequencyTextLeftFlag) {
        Frequency_Change(0, false);
    } else {
        Frequency_Text->clear();
        if (isVisible())
            Frequency_Text->setFocus(Qt::OtherFocusReason);
    }
}

void Graph_Window::Frequency_Text_LostFocus()
{
    CORV_PROC("Graph_Window", "Frequency_Text_LostFocus");
    if (UnloadingFlag || closing_)
        return;
    FrequencyComboFocusFlag = false;
    // The rest runs once the focus has arrived where it goes: when that is the base box, its
    // focus handler has raised FrequencyComboFocusFlag by then and nothing is applied now.
    ui::post(this, [this] {
        CORV_PROC("Graph_Window", "Frequency_Text_LostFocus");
        if (UnloadingFlag || closing_)
            return;
        QORTEX1::DoEventsLog(QStringLiteral("Frequency_Text_LostFocus"));
        ui::clearFloatingPointFlags();
        FrequencyTextLeftFlag = true;
        if (!FrequencyComboFocusFlag)
            Frequency_Change(0, false);
    });
}

void Graph_Window::restoreFrequencySelector()
{
    const int32_t base = QORTEX1::FrequencyNew_GetBaseFrequency(frequency);
    const int match = Frequency_Combo->findData(int(base));
    if (match >= 0) {
        Frequency_Text->setText(chartload::barSizeText(QORTEX1::FrequencyNew_GetBarSize(frequency)));
        Frequency_Combo->setCurrentIndex(match);
    }
    placeFrequencyBoxes(chosenBase() >= 7);
    AfterHours_Check->setChecked(AfterHoursFlag != 0);
}

bool Graph_Window::frequencyChecks(bool& retrain, bool& reoptimise, int16_t& oldPointer)
{
    // 1.-2. Refusals.
    if (!rt::IsNumeric(Frequency_Text->text())) {
        restoreFrequencySelector();
        return false;
    }
    const int32_t base = chosenBase();
    const QString refusal = freqchange::otherInstrumentRefusal(base);
    if (!OtherInstrumentFiles.isEmpty() && !refusal.isEmpty()) {
        ui::MsgBox(refusal, ui::vbInformation | ui::vbOKOnly, title());
        restoreFrequencySelector();
        return false;
    }
    // 3.-4. Nothing changed; open positions.
    const freqchange::Change change = freqchange::detectChange(base, Frequency_Text->text(),
                                                               AfterHours_Check->isChecked(), frequency,
                                                               AfterHoursFlag != 0);
    if (!change.any())
        return false;
    if (zzz_CheckIntegratedTradingPositions(2)) {
        restoreFrequencySelector();
        return false;
    }
    oldPointer = QORTEX1::HourGlassBegin();
    Panel->repaint();

    // 7. Predictions and strategies behind the series.
    freqchange::RetrainScan scan;
    for (int32_t i = 1; i <= series.count() && GraphSeriesHost::data; ++i) {
        const std::shared_ptr<OutputObject> ref = GraphSeriesHost::data->InputSource(rt::Variant::fromString(series.item(i)->uniquename));
        const std::shared_ptr<Node> source = ref ? ref->Source : nullptr;
        if (source && !freqchange::scanSource(scan, source->Object_Type, optimisationSettings(*source)))
            break;
    }
    retrain = scan.retrain;
    reoptimise = scan.reoptimise;
    if (!retrain)
        return true;

    // 8. The questions.
    normalPointer();
    int answer = 0;
    if (ChangesMade) {
        answer = ui::MsgBox(freqchange::saveFirstQuestion(change), ui::vbYesNoCancel | ui::vbQuestion, title());
        if (answer == ui::vbYes) {
            const bool was = ChangesMade;
            ChangesMade = true;
            chartFrame().File_SaveAs_Click();
            if (ChangesMade) {
                ChangesMade = was;
                answer = ui::vbCancel;
            }
        }
    }
    if (answer != ui::vbCancel) {
        const QString notice = freqchange::retrainNotice(change, frequency, base, reoptimise);
        answer = ui::MsgBox(notice, (reoptimise ? ui::vbYesNoCancel : ui::vbOKCancel) | ui::vbQuestion, title());
        if (answer == ui::vbNo || answer == ui::vbOK)
            reoptimise = false;
    }
    if (answer == ui::vbCancel) {
        restoreFrequencySelector();
        normalPointer();
        return false;
    }
    ui::setMousePointer(ui::vbHourglass);
    return true;
}

void Graph_Window::Frequency_Change(double NEWFREQ, bool newafterhoursflag)
{
    CORV_PROC("Graph_Window", "Frequency_Change");
    if (UnloadingFlag)
        return;
    bool retrain = false, reoptimise = false;
    int16_t oldPointer = 0;
    if (NEWFREQ == 0 && !frequencyChecks(retrain, reoptimise, oldPointer))
        return;
    frequencyRebuild(NEWFREQ, newafterhoursflag, NEWFREQ == 0, retrain, reoptimise, oldPointer);
}

void Graph_Window::frequencyRebuild(double NEWFREQ, bool newafterhoursflag, bool interactive, bool retrain,
                                    bool reoptimise, int16_t oldPointer)
{
    auto& q = QORTEX1::globals();
    auto& q2 = Qortex2::globals();
    auto& om = ObjectModule::globals();
    std::vector<std::shared_ptr<OutputObject>> held;
    // Whatever happens in the rebuild, the program-wide re-creation state is reset, the panel
    // takes input again and the pointer comes back.
    struct Restore {
        Graph_Window* w;
        std::vector<std::shared_ptr<OutputObject>>& held;
        int16_t pointer;
        ~Restore()
        {
            auto& q = QORTEX1::globals();
            ObjectModule::globals().FileMapMsgNoCancelButtonFlag = false;
            q.NewIndicatorfrequency = 0;
            q.NewIndicatorAfterHoursFlag = false;
            q.CurrentChart = nullptr;
            ObjectModule::globals().MakeFile_OldVersion_Message.clear();
            Qortex2::globals().FrequencyChangeRetrainFlag = false;
            Qortex2::globals().FrequencyChangeReoptimizeFlag = false;
            held.clear();
            w->LoadAllChartPagesFlag = false;
            w->Panel->setEnabled(true);
            QORTEX1::HourGlassEnd(pointer);
        }
    } restore{this, held, oldPointer};

    // 1.-5. The saved form, the bars in progress, the alert window's rows, the sources held.
    Panel->setEnabled(false);
    rt::VArray props;
    Getpropertyarray(props);
    LastBarInProgressFlags.assign(size_t(DataClusters.count()) + 1, false);
    chartFrame().Remove_Orders(uniqueid, 0);
    chartFrame().Remove_ActiveStrategy(uniqueid, 0);
    for (int32_t i = 1; i <= Files.count() && i <= DataClusters.count(); ++i) {
        const std::shared_ptr<datacluster> dc = DataClusters.item(i);
        for (int16_t j = 1; dc && j <= dc->NumberInputs(); ++j)
            if (auto ref = dc->InputSource(rt::Variant::fromInteger(j)))
                held.push_back(OutputObjMod::DuplicateOutputObject(ref, 0));
    }

    // 6.-11. Detach, and rebuild at the new setting.
    CleanUp(true);
    om.MakeFile_Abort_Flag = false;
    om.MakeFile_OldVersion_Message.clear();
    om.MakeFile_DataSavedAsk_Flag = false;
    om.WarnedDirectories.clear();
    q.CurrentChart = this;
    if (NEWFREQ != 0) {
        q.NewIndicatorfrequency = NEWFREQ;
        q.NewIndicatorAfterHoursFlag = newafterhoursflag;
    } else {
        q.NewIndicatorfrequency = QORTEX1::FrequencyNew_Create(chosenBase(), rt::CDbl(Frequency_Text->text()));
        q.NewIndicatorAfterHoursFlag = AfterHours_Check->isChecked();
    }
    // The chart's own rebuild takes the imposed frequency from the chart-read state.
    ChartOpen::Globals& open = ChartOpen::globals();
    open.LoadFrequencyOverride = q.NewIndicatorfrequency;
    open.LoadAfterHoursOverride = q.NewIndicatorAfterHoursFlag;
    om.FileMapMsgNoCancelButtonFlag = true;
    Setpropertyarray(props);
    om.FileMapMsgNoCancelButtonFlag = false;
    open.LoadFrequencyOverride = 0;
    open.LoadAfterHoursOverride = false;
    q.NewIndicatorfrequency = 0;
    q.NewIndicatorAfterHoursFlag = false;
    q.CurrentChart = nullptr;
    om.MakeFile_OldVersion_Message.clear();

    // 12.-21. Bar widths, data catalogue, refresh, layout.
    zzz_graph_initialize_gapthreshold();
    GetDataCollection_Init();
    if (q.RealTimeServer == 2 || q.RealTimeServer == 7 || q.RealTimeServer == 6)
        LoadAllChartPagesFlag = true;
    if (interactive) {
        q2.FrequencyChangeRetrainFlag = retrain;
        q2.FrequencyChangeReoptimizeFlag = reoptimise;
        zzz_Graph_Update(true, true, false, true, QString());
        q2.FrequencyChangeRetrainFlag = false;
        q2.FrequencyChangeReoptimizeFlag = false;
    }
    zzz_panels_resize(false);
    ChangesMade = true;
}

} // namespace corv
