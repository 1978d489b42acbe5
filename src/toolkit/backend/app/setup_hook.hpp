#pragma once
// For backends: the one place where the setup hook is run and its error made fatal.

#include "toolkit/builder.hpp"

namespace toolkit {

// Runs the hook on the main thread; an error is reported and the process aborts.
void run_setup_hook(const SetupHook& hook, AppHandle app);

}  // namespace toolkit
