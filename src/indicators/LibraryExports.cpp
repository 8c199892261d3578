#include "indicators/LibraryExports.h"

#include <tqrind32/tqrind32.h>

#include <QHash>
#include <QByteArray>

#include <dlfcn.h>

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
    static QHash<QByteArray, LibraryComputation> cache;
    const QByteArray key(name);
    if (auto it = cache.constFind(key); it != cache.constEnd())
        return it.value();
    void* handle = libraryHandle();
    auto f = handle ? reinterpret_cast<LibraryComputation>(dlsym(handle, name)) : nullptr;
    cache.insert(key, f);
    return f;
}

} // namespace corv::QORTEX1
