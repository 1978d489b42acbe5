/*
 * Runs the hook if there is one and turns its error into a fatal report, so startup does not
 * continue half assembled.
 */
#include "toolkit/backend/app/setup_hook.hpp"

#include <string>

#include "base/fatal.hpp"

namespace toolkit {

void run_setup_hook(const SetupHook& hook, AppHandle app) {
    if (!hook) return;
    if (auto done = hook(app); !done) {
        base::fatal("Failed to setup app: error encountered during setup hook: " + done.error().describe());
    }
}

}  // namespace toolkit
