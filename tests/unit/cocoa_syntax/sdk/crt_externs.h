#pragma once
// The process's environment, as the C runtime keeps it (crt_externs.h).

extern "C" char*** _NSGetEnviron(void);
