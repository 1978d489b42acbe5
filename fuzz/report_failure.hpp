#pragma once
// How a fuzz target ends on a broken property: the line on standard error, then an abort, which
// libFuzzer reports as a crash and saves the input for.

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace fuzz {

inline void abort_on_failure(const std::optional<std::string>& failure) {
    if (!failure) return;
    std::fprintf(stderr, "property broken: %s\n", failure->c_str());
    std::fflush(stderr);
    std::abort();
}

}  // namespace fuzz
