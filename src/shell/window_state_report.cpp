/*
 * Turns each kind of window state problem into its own diagnostic line; main_window hands this
 * function to the toolkit with the remembered state.
 */
#include "shell/window_state_report.hpp"

#include "shell/diagnostics.hpp"

namespace shell {

void report_window_state_problem(toolkit::StateProblem problem, const std::string& description) {
    // There is no default case, so a value outside these three writes nothing, and compilers can
    // warn when an enumerator is left out.
    switch (problem) {
        case toolkit::StateProblem::damaged:
            write_diagnostic("[marbleck-desktop] ignored a damaged window state, which will be replaced: {}",
                             description);
            return;
        case toolkit::StateProblem::unreadable:
            write_diagnostic("[marbleck-desktop] could not read the window state: {}", description);
            return;
        case toolkit::StateProblem::unsaved:
            write_diagnostic("[marbleck-desktop] could not save the window state: {}", description);
            return;
    }
}

}  // namespace shell
