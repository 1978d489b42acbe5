#include <utility>

#include "toolkit/builder.hpp"
#include "toolkit/fake/fake_app.hpp"
#include "toolkit/fake/launch.hpp"
#include "toolkit/instance.hpp"

namespace toolkit {
namespace fake {
namespace {

Launch& next_launch() {
    static Launch launch;
    return launch;
}

}  // namespace

void set_launch(Launch launch) {
    next_launch() = std::move(launch);
}

}  // namespace fake

Result<App> fake::create_app(BuilderConfig config, Context context) {
    const fake::Launch& launch = fake::next_launch();
    if (launch.build_error) return fail(*launch.build_error);
    if (launch.unsandboxed && config.unsandboxed) config.unsandboxed(*launch.unsandboxed);
    auto app = fake::FakeApp::create(std::move(config), std::move(context));
    if (launch.prepare) launch.prepare(*app);
    return App(app);
}

InstanceClaim fake::claim_instance(const Context&) {
    const fake::Launch& launch = fake::next_launch();
    if (launch.still_quitting) return {false, {}, std::nullopt, *launch.still_quitting};
    if (!launch.already_running) return {};
    if (launch.already_running->empty()) return {false, {}, std::nullopt, std::nullopt};
    return {false, fail(*launch.already_running), std::nullopt, std::nullopt};
}

}  // namespace toolkit
