#pragma once
// The chart window.
//
// Minimal form used by the start-up: a chart window that "opens" a chart file by taking its
// name (the chart document reader comes with the chart subsystem); the TradeStation import
// dependency is never found.

#include "core/ui/Guarded.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <vector>

namespace corv {

class Graph_Window : public ui::Guarded<QWidget> {
public:
    explicit Graph_Window(QWidget* parent = nullptr);

    // Loads a chart file into this window; true when the chart opened (the file exists).
    bool FileOpen(const QString& fileName, const QString& targetSymbol, bool showFlag, bool notExporting,
                  int templateFrequency = 0, double templateFirstDate = 0, const QString& address = {});

    // True when the chart's input of that name depends on the ticker's data.
    bool OmegaImportDependency(const QString& dataName, const QString& ticker) const;

    // LEAST FORM: sets a new chart up from instrument-table indexes at a frequency and a first
    // date by keeping them and naming the window after the instruments' tickers; the chart
    // pages and their data come with the chart subsystem. False without instruments.
    bool Setup(const std::vector<int32_t>& instruments, double freq, double firstDate);

    QString GraphName;     // the chart's file name
    QString GraphFileName; // full path of the chart file
    double frequency = 0;          // the chart's bar frequency (frequency value)
    int16_t AfterHoursFlag = 0;    // the chart shows after-hours bars
    double FirstDateLoaded = 0;    // the first date of data the chart loads
    std::vector<int32_t> instruments; // the instrument-table indexes of the chart's instruments

    // --- What the main window reads of its chart windows (menus, cursor modes, pop-ups, the
    // tutor and the prediction lines). The selection, clipboard and zoom collections come with
    // the chart subsystem; until then their counts stand for them, with the class code and the
    // fewest value columns of a single selected series. ---
    int16_t Object_Type = 50;
    bool GraphLoaded = false;
    bool GraphFlag = true;
    bool SnapShotFlag = false;
    bool HistoricalFlag = false;
    bool PortfolioFlag = false;
    bool TickerSelectorBar = true;
    int16_t GraphSelectionsCount = 0;
    int32_t GraphUserAnnotationSelectionsCount = 0;
    int16_t GraphClipBoardCount = 0;
    int32_t GraphZoomsCount = 0;
    int16_t SelectedType = -1;
    int16_t SelectedNumColumns = 4;
    int32_t background_color = 0; // 0x00BBGGRR
};

} // namespace corv
