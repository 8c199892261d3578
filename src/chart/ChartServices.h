#pragma once
// What the chart's own code asks of the main window beside the chart: the status-bar caption
// (Mainform.StatusBar's ShowCaption and HideCaption). Installed per AppContext by the main
// window; each member left empty does nothing.

#include <QString>

#include <functional>

namespace corv {

struct ChartServices {
    std::function<void(const QString& text)> ShowCaption;
    std::function<void()> HideCaption;
};

ChartServices& chartServices();

} // namespace corv
