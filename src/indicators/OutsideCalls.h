#pragma once
// Indicators computed outside the library's own computations: a routine of a user library
// (function code 10000 array form, 10001 value form), a network of the network run-times (10002,
// 10003) or a model of the model run-time (10005 to 10008). Worksheet indicators (10004) take
// another road.
//
// The evaluation frame (IndicatorEvaluation.cpp) makes three calls for such a node:
// - locateFile, once before the passes: finds the library, network or model file and may end
//   the evaluation (file not found; a user library the user does not let load);
// - registerParameters, in each pass: the node's parameters in the parameter slots by their use
//   codes (inputs and the date as columns or constants, outputs and ignored parameters as 0 with
//   their kind raised by 100, the number of values as the pass's row count);
// - callStep, in each pass in place of a library computation: the bridge or network call over
//   the registered slots, or the model computation; its pass status is always 0.
//
// A user library is native code that a chart or template file names, so it is loaded without
// asking only from the program's own folders (template, program and system folder) or from a
// folder the user confirmed before (UserLibraryTrust.h). A stored path elsewhere asks the user
// once; a refusal leaves the indicator's output missing.

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace corv {

class IndicatorObject;

namespace outsidecalls {

inline constexpr int16_t kArrayForm = 10000;
inline constexpr int16_t kValueForm = 10001;
inline constexpr int16_t kCV2Network = 10002;
inline constexpr int16_t kCVPredNetwork = 10003;
inline constexpr int16_t kFirstModelCode = 10005;
inline constexpr int16_t kLastModelCode = 10008;

// The file name of a stored path without its folders (split on "\" and "/").
QString TempFileName(const QString& DLLFileName);

// The library search: finds the node's file in the template folder, the program folder, at its
// stored path, in the system folder or in a confirmed folder, and keeps the path it found in
// DLLFileName. False ends the evaluation: the file was not found (reported once per path until
// the list of reported paths is emptied), or it is a user library outside the trusted folders
// that the user did not let load (its output rows become missing).
bool locateFile(IndicatorObject& ind, int16_t code);

// Where the registration puts one slot: the next input column or the date column (false when
// the column has no rows, which ends the evaluation), or one constant.
struct SlotSink {
    std::function<bool(int32_t paramCode)> column;
    std::function<void(float& value)> constant;
};

// Registers the node's parameters for one pass of passRows rows; z holds the constants (1..N).
// False when a column registration failed.
bool registerParameters(IndicatorObject& ind, int32_t passRows, std::vector<float>& z, const SlotSink& sink);

// The outside call of one pass (the function code and, for a model, the output number of its
// row in the function-code table). The pass status: 0.
int16_t callStep(IndicatorObject& ind, int16_t code, int16_t modelOutput);

} // namespace outsidecalls
} // namespace corv
