// Finds and loads outside run-time libraries by file name.

#include "indlib/bridges/RuntimeLibrary.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace corv::indlib {

void* openRuntimeLibrary(const char* fileName)
{
    if (fileName == nullptr || *fileName == '\0') return nullptr;
    // Only a plain file name is searched; the run-time names are fixed by the library itself.
    if (std::strchr(fileName, '/') != nullptr) return nullptr;
    if (const char* path = std::getenv("CORV_RUNTIME_LIBRARY_PATH")) {
        std::string list(path);
        std::size_t start = 0;
        while (start <= list.size()) {
            std::size_t end = list.find(':', start);
            if (end == std::string::npos) end = list.size();
            const std::string dir = list.substr(start, end - start);
            if (!dir.empty()) {
                const std::string full = dir + "/" + fileName;
                if (void* h = dlopen(full.c_str(), RTLD_NOW | RTLD_LOCAL)) return h;
            }
            start = end + 1;
        }
    }
    return dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
}

void closeRuntimeLibrary(void* handle)
{
    if (handle != nullptr) dlclose(handle);
}

void* runtimeSymbol(void* handle, const char* name)
{
    return handle != nullptr ? dlsym(handle, name) : nullptr;
}

} // namespace corv::indlib
