#pragma once
// The Modify Data dialog ("Modify Data"): edits the values of a chart's price data series.
//
// LEAST FORM: the caller sets LocalMergeObject (the merged instrument to edit) and graph (the
// chart) and shows the dialog modally; the dialog shows the instrument's name and closes again
// with its Close button, writing no corrections and leaving the chart as it is. The grid, the
// checks and the saving of corrections come with the data editing dialog's own subsystem.

#include "core/ui/Guarded.h"

#include <QDialog>
#include <QPointer>

#include <memory>

class QLabel;
class QPushButton;

namespace corv {

class Graph_Window;
class Node;

class ModifyData : public ui::Guarded<QDialog> {
public:
    explicit ModifyData(QWidget* parent = nullptr);

    std::shared_ptr<Node> LocalMergeObject;
    QPointer<Graph_Window> graph;

    QLabel* InstrumentLabel = nullptr;
    QPushButton* CloseButton = nullptr;

    // Shows the dialog modally (it answers by itself on a display without a screen).
    void showModal();
};

} // namespace corv
