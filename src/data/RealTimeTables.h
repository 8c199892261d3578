#pragma once
// The real-time hub's tables of server series: the real-time file numbers and, per number, the
// row of last values and the bid/ask statistics.
//
// LEAST FORM: the counters and the sizing that the set-up of a server series makes; the hub
// fills and reads the rows when it comes with the real-time subsystem.

#include "core/AppContext.h"

#include <cstdint>
#include <vector>

namespace corv::RealTime {

struct Tables {
    // The last real-time file number handed out.
    int32_t RTFileUniqueIdCount = 0;
    // The widest number_columns of any server series.
    int32_t RTMaxCols = 0;
    // Per real-time file number 1.. (index 0 unused): the last values, RTMaxCols of them.
    std::vector<std::vector<double>> rtfiledata;
    // Per real-time file number 1.. (index 0 unused): the bid/ask statistics.
    std::vector<std::vector<double>> RTFileBidAskData;
};

inline Tables& tables()
{
    return AppContext::current().state<Tables>();
}

// Gives rtfiledata a row for every real-time file number and RTMaxCols columns, keeping what
// it holds.
void RTRedimRTFileData();

} // namespace corv::RealTime
