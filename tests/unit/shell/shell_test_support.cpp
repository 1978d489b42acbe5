#include "shell_test_support.hpp"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace shell_test {

url::Url parse_url(std::string_view text) {
    auto parsed = url::parse(text);
    if (!parsed) {
        ADD_FAILURE() << "test URL does not parse: " << text;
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
        const bool probe_before_create = log[i].starts_with("find ") && i + 1 < log.size() &&
                                         log[i + 1] == "create " + log[i].substr(5);
        if (!probe_before_create) shell_calls.push_back(log[i]);
    }
    return shell_calls;
}

StderrCapture::StderrCapture() {
    char path[] = "/tmp/shell_tests_stderr_XXXXXX";
    file_ = mkstemp(path);
    if (file_ < 0) std::abort();
    unlink(path);
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    dup2(file_, STDERR_FILENO);
}

StderrCapture::~StderrCapture() {
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    close(file_);
}

std::string StderrCapture::text() const {
    std::string text;
    char buffer[4096];
    for (off_t offset = 0;;) {
        const ssize_t got = pread(file_, buffer, sizeof buffer, offset);
        if (got <= 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
        offset += got;
    }
    return text;
}

}  // namespace shell_test
