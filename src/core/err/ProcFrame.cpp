#include "core/err/ProcFrame.h"

#include <algorithm>

namespace corv::err {

int frameDepth()
{
    return detail::frameStack.depth;
}

std::vector<FrameInfo> currentFrames()
{
    const auto& s = detail::frameStack;
    const int n = std::clamp(s.depth, 0, detail::kFrameCapacity);
    return std::vector<FrameInfo>(s.entries, s.entries + n);
}

void setTraceHook(TraceHook hook)
{
    detail::frameStack.trace = hook;
}

} // namespace corv::err
