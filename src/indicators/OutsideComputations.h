#pragma once
// Where the evaluation of an indicator node hands over to the computations that TqrInd32's own
// exports do not serve (function codes above 9999):
//
//   - code 10004: the worksheet evaluation, which replaces the whole evaluation;
//   - every other code above 9999: the search for the node's library, network or model file,
//     once before the passes, and the call made in place of a library computation in each pass
//     (10000 and 10001 user-library routines, 10002 and 10003 networks, 10005 to 10008 models),
//     after the node's parameters were registered in the slots by their use codes.
//
// The user-library, network, model and worksheet evaluations install their operations here.
// Until one is installed the stand-ins answer as for a component that is not on this machine:
// the worksheet is not read, and the file search ends the evaluation, so the output column keeps
// its rows.

#include "indicators/FunctionCodes.h"

#include <functional>

namespace corv {

class IndicatorObject;

struct OutsideComputations {
    // Computes the node of code 10004 from its worksheet.
    std::function<void(IndicatorObject&)> excelProcess;
    // Finds the node's file (DLLFileName may change); false ends the evaluation at once.
    std::function<bool(IndicatorObject&)> locateFile;
    // Runs the row's call over the pass whose slots are registered; the pass status stays 0.
    std::function<void(IndicatorObject&, const QORTEX1::FunctionCodeRow&)> call;
};

// The operations in use, with the stand-ins in every slot nobody installed.
OutsideComputations& outsideComputations();

} // namespace corv
