#pragma once
// The chart window.
//
// Minimal form used by the start-up: a chart window that "opens" a chart file by taking its
// name (the chart document reader comes with the chart subsystem); the TradeStation import
// dependency is never found.

#include "core/ui/Guarded.h"

#include <QString>
#include <QWidget>

namespace corv {

class Graph_Window : public ui::Guarded<QWidget> {
public:
    explicit Graph_Window(QWidget* parent = nullptr);

    // Loads a chart file into this window; true when the chart opened (the file exists).
    bool FileOpen(const QString& fileName, const QString& targetSymbol, bool showFlag, bool notExporting,
                  int templateFrequency = 0, double templateFirstDate = 0, const QString& address = {});

    // True when the chart's input of that name depends on the ticker's data.
    bool OmegaImportDependency(const QString& dataName, const QString& ticker) const;

    QString GraphName;     // the chart's file name
    QString GraphFileName; // full path of the chart file
};

} // namespace corv
