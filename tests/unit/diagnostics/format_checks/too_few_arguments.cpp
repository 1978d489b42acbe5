#include "shell/diagnostics.hpp"

void report(std::string_view url) {
    shell::write_diagnostic("[marbleck-desktop] could not open {} externally: {}", url);
}
