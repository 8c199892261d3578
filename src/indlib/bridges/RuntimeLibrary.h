#pragma once
// Loading of the outside run-time libraries that the library calls by file name (network model
// run-times, the M3 server clients). A name is looked for first in each folder of the colon-separated
// list in the environment variable CORV_RUNTIME_LIBRARY_PATH, then by the system loader's own search.
// Where none is found the caller's feature answers "not available on this platform".

namespace corv::indlib {

// dlopen handle, or nullptr when the library is not available here.
void* openRuntimeLibrary(const char* fileName);
void closeRuntimeLibrary(void* handle);
void* runtimeSymbol(void* handle, const char* name);

} // namespace corv::indlib
