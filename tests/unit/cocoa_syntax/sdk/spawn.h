#pragma once
// posix_spawn, and the flag Apple's spawn.h adds to it: every descriptor not named by a file action is
// closed in the child.
#include_next <spawn.h>

#define POSIX_SPAWN_CLOEXEC_DEFAULT 0x4000
