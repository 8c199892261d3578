#pragma once
// Procedure frames.
//
// Each procedure of the program that has a name of its own starts with one line
//
//     CORV_PROC("DataCluster", "NumberRows");
//
// which records the module and procedure on the frame stack for the life of the call, so that
// an error raised inside knows its source and the report can name the chain of procedures. A
// frame costs two stores and an increment: no allocation, no lock. The names must be string
// literals (they are kept by address). The stack records the innermost kFrameCapacity frames'
// worth of depth; deeper frames are counted but not recorded.
//
// The trace facility may install a hook that is called on every entry and exit while tracing is
// on; without one the check is a single test of a null pointer.

#include "core/err/Error.h"

namespace corv::err {

// A compile-time text: accepts string literals (and other constant expressions) only.
struct ProcName {
    consteval ProcName(const char* s) : text(s) {}
    const char* text;
};

using TraceHook = void (*)(const char* module, const char* procedure, bool entering);

namespace detail {

inline constexpr int kFrameCapacity = 512;

struct FrameStack {
    FrameInfo entries[kFrameCapacity];
    int depth = 0;
    // Depth of resume-next regions (tryRun / ignoreErrors) since the innermost guard.
    int resumeNext = 0;
    TraceHook trace = nullptr;
};

inline thread_local constinit FrameStack frameStack{};

} // namespace detail

class ProcFrame {
public:
    ProcFrame(ProcName module, ProcName procedure, int line) noexcept
    {
        auto& s = detail::frameStack;
        if (s.depth < detail::kFrameCapacity)
            s.entries[s.depth] = FrameInfo{module.text, procedure.text, line};
        ++s.depth;
        if (s.trace) [[unlikely]]
            s.trace(module.text, procedure.text, true);
    }
    ~ProcFrame()
    {
        auto& s = detail::frameStack;
        --s.depth;
        if (s.trace) [[unlikely]] {
            const int d = s.depth;
            if (d < detail::kFrameCapacity)
                s.trace(s.entries[d].module, s.entries[d].procedure, false);
        }
    }
    ProcFrame(const ProcFrame&) = delete;
    ProcFrame& operator=(const ProcFrame&) = delete;
};

// Number of procedure frames now active, and the recorded ones, outermost first.
int frameDepth();
std::vector<FrameInfo> currentFrames();

// Installs (or with nullptr removes) the trace facility's entry/exit hook for this thread.
void setTraceHook(TraceHook hook);

// True inside a resume-next region that belongs to the innermost guard.
inline bool inResumeNextRegion() { return detail::frameStack.resumeNext > 0; }

} // namespace corv::err

#define CORV_PROC_CAT2(a, b) a##b
#define CORV_PROC_CAT(a, b) CORV_PROC_CAT2(a, b)
#define CORV_PROC(module, procedure) \
    const ::corv::err::ProcFrame CORV_PROC_CAT(corvProcFrame_, __LINE__) { module, procedure, __LINE__ }
