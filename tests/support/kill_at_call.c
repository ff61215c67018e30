// Preloaded into a program under test (LD_PRELOAD), kills it with SIGKILL as it enters its
// N-th call of one of the calls that swap a file for another, as a power cut or a killed
// process would stop it there: KALIMO_KILL_AT="renameat:3" kills it at its third renameat.
// Calls are counted over all its threads; the call it is killed at does not happen.
#include <dlfcn.h>
#include <signal.h>
#include <stdatomic.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static char killedCall[16];
static long killedAt;
static atomic_long calls;

static int (*nextLinkat)(int, const char*, int, const char*, int);
static int (*nextRenameat)(int, const char*, int, const char*);
static int (*nextRenameat2)(int, const char*, int, const char*, unsigned);
static int (*nextUnlinkat)(int, const char*, int);

// Sets the function pointer at `next` to the C library's `name` (ISO C has no cast from
// dlsym's object pointer to a function pointer; POSIX makes them the same size).
static void Next(void* next, const char* name) {
  void* found = dlsym(RTLD_NEXT, name);
  memcpy(next, &found, sizeof found);
}

__attribute__((constructor)) static void Load(void) {
  Next(&nextLinkat, "linkat");
  Next(&nextRenameat, "renameat");
  Next(&nextRenameat2, "renameat2");
  Next(&nextUnlinkat, "unlinkat");
  const char* at = getenv("KALIMO_KILL_AT");
  const char* colon = at ? strchr(at, ':') : NULL;
  if (!colon || (size_t)(colon - at) >= sizeof killedCall) return;
  memcpy(killedCall, at, (size_t)(colon - at));
  killedAt = atol(colon + 1);
}

static void Count(const char* call) {
  if (strcmp(call, killedCall) == 0 && atomic_fetch_add(&calls, 1) + 1 == killedAt) kill(getpid(), SIGKILL);
}

int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) {
  Count("linkat");
  return nextLinkat(fromFolder, from, toFolder, to, flags);
}

int renameat(int fromFolder, const char* from, int toFolder, const char* to) {
  Count("renameat");
  return nextRenameat(fromFolder, from, toFolder, to);
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags) {
  Count("renameat2");
  return nextRenameat2(fromFolder, from, toFolder, to, flags);
}

int unlinkat(int folder, const char* name, int flags) {
  Count("unlinkat");
  return nextUnlinkat(folder, name, flags);
}
