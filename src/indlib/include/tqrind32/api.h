#pragma once
// Export marker of TqrInd32's public functions: default visibility while the library itself is
// built (the rest of it is compiled hidden), nothing for its users.

#ifndef TQRIND32_API
#if defined(TQRIND32_BUILDING)
#define TQRIND32_API __attribute__((visibility("default")))
#else
#define TQRIND32_API
#endif
#endif
