/*
 * Helpers for the shell's tests that parse a known-good URL, build a fake app and filter its call
 * log.
 */
#include "shell_test_support.hpp"

#include <cstdlib>

namespace shell_test {

url::Url parse_url(std::string_view text) {
    auto parsed = url::parse(text);
    if (!parsed) {
        ADD_FAILURE() << "test URL does not parse: " << text;
        // ADD_FAILURE only records the failure and carries on, and without a parsed value there is
        // no Url to return.
        std::abort();
    }
    return std::move(parsed).value();
}

std::shared_ptr<toolkit::fake::FakeApp> app_with_opener() {
    toolkit::BuilderConfig config;
    config.external_opener = true;
    return toolkit::fake::FakeApp::create(std::move(config));
}

std::vector<std::string> calls(const toolkit::fake::FakeApp& app) {
    const std::vector<std::string> log = app.log();
    std::vector<std::string> shell_calls;
    for (std::size_t i = 0; i < log.size(); ++i) {
        // A "find main" directly followed by "create main" is dropped; substr(5) skips "find " to
        // get the label. A find followed by anything else, or ending the log, stays.
        const bool probe_before_create =
            log[i].starts_with("find ") && i + 1 < log.size() && log[i + 1] == "create " + log[i].substr(5);
        if (!probe_before_create) shell_calls.push_back(log[i]);
    }
    return shell_calls;
}

}  // namespace shell_test
