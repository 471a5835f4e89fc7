/* Calls libc through its import slots, for the hook tests. */
#include <stdlib.h>
#include <unistd.h>

pid_t probe_getpid(void) { return getpid(); }
int probe_abs(int v) { return abs(v); }
/* Takes the address of getppid, so it is imported through a data slot. */
pid_t (*probe_getppid_pointer(void))(void) { return &getppid; }
