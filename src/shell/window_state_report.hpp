#pragma once
// The lines written when `main`'s remembered state cannot be used or kept; the window opens all the same.

#include <string>

#include "toolkit/window_description.hpp"

namespace shell {

// One line for each problem the toolkit reports, whatever the debug switch says.
void report_window_state_problem(toolkit::StateProblem problem, const std::string& description);

}  // namespace shell
