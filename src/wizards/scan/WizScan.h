#pragma once
// The ticker scanning wizard "Ticker Symbol Scanning Wizard": a chart applied to many instruments,
// the scanned instruments listed, and those the user checks handed back to become the chart's
// pages.
//
// LEAST FORM: the first page lists the catalogue's instruments to scan (multiple selection). The
// pages of the chart template, the periodicity, the scan criteria and the scan's progress
// (panels 1 to 4) come with the full wizard; until then the frame skips them. Next on the first
// page builds a daily chart of the chosen instruments in the main window (through
// `newChartWindow`, which the caller gives) and lists every scanned instrument, unchecked, on the
// results page (panel 5). Finish hands back the chart and the checked instruments; Cancel closes
// the chart the scan built.

#include "wizards/WizObj.h"

#include <QPointer>

#include <array>
#include <functional>

class QLabel;
class QListWidget;

namespace corv {

class Graph_Window;

// A chart window held in a tagged value (the wizard's Result).
class ChartWindowRef : public rt::Object {
public:
    explicit ChartWindowRef(Graph_Window* w) : chart(w) {}
    QPointer<Graph_Window> chart;
};

// The chart window a tagged value holds, or null.
Graph_Window* chartWindowOf(const rt::Variant& v);

class WizScan : public WizardWindow {
public:
    static inline const QString kCaption = QStringLiteral("Ticker Symbol Scanning Wizard");
    static inline const QString kNoInstrumentText = QStringLiteral("Please select at least one ticker symbol to scan.");

    explicit WizScan(QWidget* parent = nullptr);
    ~WizScan() override;

    QPushButton *HelpBtn, *BackBtn, *NextBtn, *Cancelbtn;
    std::array<QWidget*, 6> WizardPanel{};
    QLabel *Instrument_Label, *Results_Label;
    QListWidget *Instrument_List, *Results_List;

    // A new, hidden chart window in the main window's chart area.
    std::function<Graph_Window*()> newChartWindow;
    // The chart the scan built (none before the scan).
    QPointer<Graph_Window> ScanChart;

    void WizardSmartMove(QWidget*& alignform) override;
    std::optional<int16_t> WizardStart(rt::Variant& Result, rt::Variant& result2, rt::Variant& result3,
                                       rt::Variant& result4) override;
    std::optional<int16_t> WizardNextAbort(int16_t& CurrentTopic) override;
    void WizardFinish(rt::Variant& Result, rt::Variant& result2, rt::Variant& result3, rt::Variant& result4) override;
    void WizardCancel(rt::Variant& Result, rt::Variant& result2, rt::Variant& result3, rt::Variant& result4) override;

private:
    void buildControls();
    void fillInstrumentList();
    // Builds the scan's chart of the chosen instruments and lists them; false without a chart.
    bool runScan(const std::vector<int32_t>& chosen);
    void discardChart();
};

} // namespace corv
