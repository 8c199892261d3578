#pragma once
// Network model calls of TqrInd32: indicators computed row by row by a trained network of the
// network run-time libraries, loaded by file name at each call (CV2-32.DLL, CVWRAP.DLL; where a
// run-time library is not available on this platform the call leaves the output as it was).
// The host registers the output in slot 0 and the network inputs in slots 1, 2, ... (one element
// per output row); outputIndex is 0-based.
//
// CallCV2Net: inputCount = the number of network inputs.
// CallCVPredNet: parameterCount = the network inputs plus one last parameter, the firing factor in
// percent. Missing inputs reach the network as 1.2345678E+300, and that output is missing.

#include <cstdint>

#include <tqrind32/api.h>

extern "C" {

TQRIND32_API void CallCV2Net(const char* networkFile, std::int32_t outputIndex,
                             std::int32_t inputCount);
TQRIND32_API void CallCVPredNet(const char* networkFile, std::int32_t outputIndex,
                                std::int32_t parameterCount);

} // extern "C"
