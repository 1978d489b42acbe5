#include <string>

#include "shell/diagnostics.hpp"

void report(const std::string& url, std::string_view error) {
    shell::write_diagnostic("[marbleck-desktop] could not open {} externally: {}", url, error);
}
