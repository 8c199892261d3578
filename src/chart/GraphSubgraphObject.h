#pragma once
// One subgraph slot of a chart: a band of the chart with its own Y axis. The user's axis settings,
// the Y range the chart's zoom fitting last applied, the band's share of the chart height and
// whether it is shown. A plain record; its only behaviour is its saved form (class 195).

#include "core/rt/Variant.h"

#include <cstdint>

namespace corv {

class GraphSubgraphObject {
public:
    static constexpr int16_t kObjectType = 195;
    static constexpr double kVersion = 1.1;

    int16_t ManualMaxYFlag = 0;
    int16_t ManualMinYFlag = 0;
    float ManualMaxYValue = 0;
    float ManualMinYValue = 0;
    int16_t logaxisflag = 0;
    int16_t InvertedAxisFlag = 0;
    float ActualMaxYValue = 0;
    float ActualMinYValue = 0;
    float MinZoomSeriesValue = 0;
    float MaxZoomSeriesValue = 0;
    float Proportion = 0;
    bool Visible = false;

    // Saved form: elements 0 to 12, version 1.1; reads versions 1 and 1.1.
    rt::Variant propertyarray() const;
    void setPropertyarray(const rt::Variant& a);
};

} // namespace corv
