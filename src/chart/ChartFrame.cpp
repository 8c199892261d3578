#include "chart/ChartFrame.h"

#include "core/AppContext.h"

namespace corv {

ChartFrame& chartFrame()
{
    return AppContext::current().serviceOr<ChartFrame>([] { return std::make_shared<ChartFrame>(); });
}

ChartOpeningState& chartOpening()
{
    return AppContext::current().state<ChartOpeningState>();
}

void setChartFrame(std::shared_ptr<ChartFrame> frame)
{
    AppContext::current().setService<ChartFrame>(std::move(frame));
}

} // namespace corv
