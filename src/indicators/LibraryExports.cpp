#include "indicators/LibraryExports.h"

#include <tqrind32/tqrind32.h>

#include <dlfcn.h>

#include <unordered_map>

namespace corv::QORTEX1 {

namespace {

// The handle of the TqrInd32 this program is linked with.
void* libraryHandle()
{
    static void* handle = [] {
        Dl_info info{};
        if (dladdr(reinterpret_cast<void*>(&Set_Parameter_Pointers2), &info) == 0 || !info.dli_fname)
            return static_cast<void*>(nullptr);
        return dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
    }();
    return handle;
}

} // namespace

LibraryComputation libraryComputation(const char* name)
{
    // Keyed by the text's address: the names come from the function-code table, so a repeated
    // look-up costs no text hashing or comparison on the way into a computation.
    static std::unordered_map<const char*, LibraryComputation> cache;
    if (const auto it = cache.find(name); it != cache.end())
        return it->second;
    void* handle = libraryHandle();
    const auto f = handle ? reinterpret_cast<LibraryComputation>(dlsym(handle, name)) : nullptr;
    cache.emplace(name, f);
    return f;
}

void clearUpperVectorState()
{
#if defined(__x86_64__)
    static const bool avx = __builtin_cpu_supports("avx");
    if (avx)
        asm volatile("vzeroupper" ::: "memory");
#endif
}

} // namespace corv::QORTEX1
