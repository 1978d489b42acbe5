#pragma once
// How a test shapes the app that toolkit::create_app makes, for code that builds its own app.

#include <functional>
#include <optional>
#include <string>

#include "toolkit/builder.hpp"
#include "toolkit/instance.hpp"

namespace toolkit::fake {

class FakeApp;

struct Launch {
    // When set, create_app fails with this description.
    std::optional<std::string> build_error;
    // Called with the new app before create_app returns it: set switches, queue tasks.
    std::function<void(FakeApp& app)> prepare;
    // When set, claim_instance answers that another instance holds the website data, and that the hand-over
    // to it worked (an empty text) or failed with this description.
    std::optional<std::string> already_running = std::nullopt;
    // When set, claim_instance answers that another instance was quitting and still had not ended, for this
    // reason.
    std::optional<std::string> still_quitting = std::nullopt;
    // When set, create_app reports that pages run without a sandbox, for this reason.
    std::optional<std::string> unsandboxed = std::nullopt;
};

// Applies to every later create_app call in this process.
void set_launch(Launch launch);

// toolkit::create_app and toolkit::claim_instance in a test program that links toolkit_fake_entry, as the
// launch set last shapes them.
Result<App> create_app(BuilderConfig config, Context context);
InstanceClaim claim_instance(const Context& context);

}  // namespace toolkit::fake
