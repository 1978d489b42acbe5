/*
 * Formats the reason into one diagnostic line; run() registers it with the builder.
 */
#include "shell/sandbox_report.hpp"

#include "shell/diagnostics.hpp"

namespace shell {

void report_unsandboxed_pages(const std::string& reason) {
    write_diagnostic("[marbleck-desktop] web pages run without a sandbox: {}", reason);
}

}  // namespace shell
