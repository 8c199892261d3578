#pragma once
// The chart window.
//
// Minimal form used by the start-up: a chart window that "opens" a chart file by taking its
// name (the chart document reader comes with the chart subsystem); the TradeStation import
// dependency is never found. Its content and the rules by which it changes are the chart
// document's (ChartDocument); the window supplies the steps that need a window.

#include "chart/ChartDocument.h"
#include "core/ui/Guarded.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <vector>

namespace corv {

// The chart state and members its series, subgraph and zoom objects use come from
// GraphSeriesHost, through the chart document.
class Graph_Window : public ui::Guarded<QWidget>, public ChartDocument {
public:
    explicit Graph_Window(QWidget* parent = nullptr);

    // Loads a chart file into this window; true when the chart opened (the file exists).
    bool FileOpen(const QString& fileName, const QString& targetSymbol, bool showFlag, bool notExporting,
                  int templateFrequency = 0, double templateFirstDate = 0, const QString& address = {});

    // True when the chart's input of that name depends on the ticker's data.
    bool OmegaImportDependency(const QString& dataName, const QString& ticker) const;

    QString GraphFileName; // full path of the chart file
    std::vector<int32_t> instruments; // the instrument-table indexes of the chart's instruments

    // ---- Chart content: new chart set-up and the window's steps of the document's edits ----
    // A new chart of the instruments (instrument-table indexes, page order) at the frequency
    // (current or legacy coding) from the first date (0: none chosen): one page per instrument
    // with its price and volume inputs and series, and the data catalogue. 1 when done.
    int16_t Setup(const std::vector<int32_t>& instcol, double freq, float First_Date_Loaded);
    void setCaption(const QString& caption) override;
    QObject* chartObject() override;
    std::vector<ChartDocument*> otherCharts() override;
};

} // namespace corv
