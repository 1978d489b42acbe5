#include "shell/diagnostics.hpp"

void report(std::string_view url) {
    shell::write_diagnostic("off-origin navigation: {}", url);
}
