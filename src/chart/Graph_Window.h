#pragma once
// The chart window.
//
// Minimal form used by the start-up: a chart window that "opens" a chart file by taking its
// name (the chart document reader comes with the chart subsystem); the TradeStation import
// dependency is never found.

#include "chart/GraphSeriesHost.h"
#include "core/ui/Guarded.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <vector>

namespace corv {

// The chart state and members its series, subgraph and zoom objects use come from
// GraphSeriesHost.
class Graph_Window : public ui::Guarded<QWidget>, public GraphSeriesHost {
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
};

} // namespace corv
