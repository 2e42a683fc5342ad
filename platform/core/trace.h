// Diagnostics: TRACE lines go to stderr when the build enables them; ASSERT checks programming errors.
#pragma once

#include <cstdio>
#include <cstdlib>

void ZorbelTrace(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Reports a failed assertion (file, line, expression) on stderr and aborts in debug builds.
void ZorbelAssertFailed(const char* file, int line, const char* expr);

#if defined(ZORBEL_TRACE) && ZORBEL_TRACE
#define TRACE(...) ZorbelTrace(__VA_ARGS__)
#else
#define TRACE(...) ((void)0)
#endif

#ifdef NDEBUG
#define ASSERT(e) ((void)0)
#define VERIFY(e) ((void)(e))
#else
#define ASSERT(e) ((e) ? (void)0 : ZorbelAssertFailed(__FILE__, __LINE__, #e))
#define VERIFY(e) ASSERT(e)
#endif
