// Resolves the start URL from this process's environment and prints it, one field a line:
// the URL's serialisation, then its origin or "(no origin)".

#include <cstdio>
#include <string>

#include "shell/start_url.hpp"

int main() {
    const shell::StartUrl resolved = shell::resolve_start_url();
    const std::string href(resolved.start_url.href());
    std::printf("%s\n%s\n", href.c_str(),
                resolved.start_origin ? resolved.start_origin->c_str() : "(no origin)");
    return 0;
}
