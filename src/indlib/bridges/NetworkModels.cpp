// Network model calls: evaluates a trained network of one of the two network run-time libraries
// row by row over the registered input columns. The run-time library is loaded at each call and
// freed before it returns; nothing is kept between calls.

#include "indlib/bridges/RuntimeLibrary.h"
#include "indlib/frame/Frame.h"

#include <tqrind32/netmodels.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace corv::indlib {
namespace {

constexpr double kNetMissing = 1.2345678E+300;  // missing value of the prediction networks
constexpr std::int16_t kNoOutput = 38;          // CV2-32: no output for these inputs

// Call tables of the two run-time libraries.
using OpenNetFn = std::int16_t (*)(const char*, std::int16_t*, std::int16_t*, std::int16_t*);
using FireNetFn = std::int16_t (*)(std::int16_t*, double*, double*);
using CloseNetFn = std::int16_t (*)(std::int16_t*);
using OpenNetworkFn = std::int32_t (*)(const char*, std::int32_t*, std::int32_t*, float*);
using FireNetworkFn = std::int32_t (*)(double*, double*, float*);
using CloseNetworkFn = void (*)();

template <class F>
F routine(void* lib, const char* name)
{
    return reinterpret_cast<F>(runtimeSymbol(lib, name));
}

// Frees the run-time library on every way out of a call.
struct LibraryGuard
{
    void* handle;
    ~LibraryGuard() { closeRuntimeLibrary(handle); }
};

bool outOfRange(double v)
{
    return std::isnan(v) || v > kMissingDouble || v < -kMissingDouble;
}

// The network inputs: slots 1..count, each with at least as many elements as the output.
bool networkInputs(int count, std::ptrdiff_t rows, std::vector<FloatColumn>& inputs)
{
    if (count < 0) return false;
    inputs.resize(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        inputs[k] = slotColumn(k + 1);
        if (inputs[k].n < rows) return false;
    }
    return true;
}

void callCv2(const char* file, std::int32_t outputIndex, std::int32_t inputCount)
{
    const FloatColumn out = slotColumn(0);
    if (out.empty() || file == nullptr || outputIndex < 0) return;
    std::vector<FloatColumn> inputs;
    if (!networkInputs(inputCount, out.n, inputs)) return;

    LibraryGuard lib{openRuntimeLibrary("CV2-32.DLL")};
    if (lib.handle == nullptr) return;  // not available on this platform
    const auto openNet = routine<OpenNetFn>(lib.handle, "OpenNet");
    const auto fireNet = routine<FireNetFn>(lib.handle, "FireNet");
    const auto closeNet = routine<CloseNetFn>(lib.handle, "CloseNet");
    if (openNet == nullptr || fireNet == nullptr || closeNet == nullptr) return;

    std::int16_t net = 0, nIn = 0, nOut = 0;
    if (openNet(file, &net, &nIn, &nOut) != 0) return;
    if (nOut < outputIndex + 1 || nIn != inputCount || nIn < 0) {
        closeNet(&net);
        return;
    }
    std::vector<double> in(static_cast<std::size_t>(std::max<int>(nIn, 1)));
    std::vector<double> result(static_cast<std::size_t>(nOut));
    std::ptrdiff_t row = 0;
    std::int16_t status = 0;
    for (; row < out.n && status == 0; ++row) {
        for (int k = 0; k < nIn; ++k) in[k] = inputs[k][row];
        status = fireNet(&net, in.data(), result.data());
        const double v = result[outputIndex];
        if (status == kNoOutput || outOfRange(v)) {
            out[row] = kMissing;
            status = 0;
        } else {
            out[row] = static_cast<float>(v);
        }
    }
    fillMissing(out.first + row, out.first + out.n);
    closeNet(&net);
}

void callPrediction(const char* file, std::int32_t outputIndex, std::int32_t parameterCount)
{
    const FloatColumn out = slotColumn(0);
    if (out.empty() || file == nullptr || outputIndex < 0 || parameterCount < 1) return;
    std::vector<FloatColumn> inputs;
    if (!networkInputs(parameterCount - 1, out.n, inputs)) return;
    const FloatColumn factorSlot = slotColumn(parameterCount);
    if (factorSlot.empty()) return;

    LibraryGuard lib{openRuntimeLibrary("CVWRAP.DLL")};
    if (lib.handle == nullptr) return;  // not available on this platform
    const auto openNetwork = routine<OpenNetworkFn>(lib.handle, "OpenNetwork");
    const auto fireNetwork = routine<FireNetworkFn>(lib.handle, "FireNetwork");
    const auto closeNetwork = routine<CloseNetworkFn>(lib.handle, "CloseNetwork");
    if (openNetwork == nullptr || fireNetwork == nullptr || closeNetwork == nullptr ||
        runtimeSymbol(lib.handle, "GetMissingDataSpecifier") == nullptr)
        return;

    std::int32_t nIn = 0, nOut = 0;
    float unused = 0.0f;
    if (openNetwork(file, &nIn, &nOut, &unused) != 0) return;
    if (nOut < outputIndex + 1 || nIn != parameterCount - 1 || nIn < 0) {
        closeNetwork();
        return;
    }
    std::vector<double> in(static_cast<std::size_t>(std::max(nIn, 1)));
    std::vector<double> result(static_cast<std::size_t>(nOut));
    float factor = factorSlot[0] * 0.01f;
    std::ptrdiff_t row = 0;
    std::int32_t status = 0;
    for (; row < out.n && status == 0; ++row) {
        for (int k = 0; k < nIn; ++k) {
            const float v = inputs[k][row];
            in[k] = isMissing(v) ? kNetMissing : static_cast<double>(v);
        }
        status = fireNetwork(in.data(), result.data(), &factor);
        const double v = result[outputIndex];
        const bool missing = std::memcmp(&v, &kNetMissing, sizeof v) == 0 || outOfRange(v);
        out[row] = missing ? kMissing : static_cast<float>(v);
    }
    fillMissing(out.first + row, out.first + out.n);
    closeNetwork();
}

} // namespace
} // namespace corv::indlib

using namespace corv::indlib;

extern "C" {

TQRIND32_API void CallCV2Net(const char* networkFile, std::int32_t outputIndex,
                             std::int32_t inputCount)
{
    callCv2(networkFile, outputIndex, inputCount);
}

TQRIND32_API void CallCVPredNet(const char* networkFile, std::int32_t outputIndex,
                                std::int32_t parameterCount)
{
    callPrediction(networkFile, outputIndex, parameterCount);
}

} // extern "C"
