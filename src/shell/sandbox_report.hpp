#pragma once
// The line written when pages run without the system's sandbox for web content.

#include <string>

namespace shell {

// One line, whatever the debug switch says: the user runs less safely than they would expect.
void report_unsandboxed_pages(const std::string& reason);

}  // namespace shell
