// Per-call costs of the shell's hot paths: the navigation decision, a packaged-document lookup
// and building the marker script.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "assets/package_info.hpp"
#include "assets/packaged_assets.hpp"
#include "shell/marker_script.hpp"
#include "shell/navigation_policy.hpp"

namespace {

// A constant answer for the policy's debug switch, so the runs that use it time the policy without
// the environment read of the process switch run.
bool switch_off() noexcept {
    return false;
}
bool switch_on() noexcept {
    return true;
}

// Aborts when the literal does not parse, so no benchmark can go on to dereference a missing URL.
// The record is moved out of the parse result rather than copied.
url::Url parsed(const char* text) {
    auto url = url::parse(text);
    if (!url) std::abort();
    return std::move(*url);
}

void navigation_policy(benchmark::State& state, shell::NavigationPolicy::DebugSwitch debug,
                       const char* target) {
    const shell::NavigationPolicy policy(std::string("app.marbleck.com"), debug);
    // Policy and URL are built before the loop, so an iteration times the policy call alone.
    const url::Url url = parsed(target);
    for (auto _ : state) {
        benchmark::DoNotOptimize(policy(url));
    }
}

// The shell's own switch, read from an environment without MARBLECK_DESKTOP_DEBUG.
void navigation_policy_process_switch_off(benchmark::State& state) {
    ::unsetenv("MARBLECK_DESKTOP_DEBUG");
    // The variable is gone before the first policy call here, so a value inherited from the
    // caller's shell is not there for the switch to find.
    navigation_policy(state, &shell::debug_enabled, "https://example.net/page");
}

BENCHMARK_CAPTURE(navigation_policy, switch_off, &switch_off, "https://example.net/page");
BENCHMARK(navigation_policy_process_switch_off)->Name("navigation_policy/process_switch_off");
BENCHMARK_CAPTURE(navigation_policy, switch_on_first_allowed_host, &switch_on,
                  "https://app.marbleck.com/?app=desktop");
BENCHMARK_CAPTURE(navigation_policy, switch_on_last_allowed_host, &switch_on,
                  "https://status.marbleck.com/incidents");
BENCHMARK_CAPTURE(navigation_policy, switch_on_start_host_over_http, &switch_on, "http://app.marbleck.com/");

void packaged_assets_get(benchmark::State& state) {
    const auto& documents = assets::packaged_assets();
    // Checked once, untimed, because the loop dereferences each lookup without testing it.
    if (!documents.get("/index.html")) {
        state.SkipWithError("no /index.html is packaged");
        return;
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto document = documents.get("/index.html");
        // The running total covers all iterations already, which is why it is reported below
        // without multiplying by the iteration count.
        bytes += document->size();
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(packaged_assets_get)->Name("PackagedAssets::get");

void desktop_marker_script(benchmark::State& state) {
    // The version text is made once outside the loop; the desktop_platform() call stays inside and
    // is part of the measured cost.
    const std::string version = assets::to_string(assets::package_info().version);
    for (auto _ : state) {
        benchmark::DoNotOptimize(shell::desktop_marker_script(version, shell::desktop_platform()));
    }
}
BENCHMARK(desktop_marker_script);

}  // namespace
