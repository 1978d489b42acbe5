#include "shell/diagnostics.hpp"

void report(std::string_view url) {
    shell::write_diagnostic("[marbleck-desktop] off-origin navigation: {}\n", url);
}
