// The fake backend's entry point: what the seam's Builder::build and claim_instance reach in a test program
// that links toolkit_fake_entry.

#include <utility>

#include "toolkit/builder.hpp"
#include "toolkit/fake/launch.hpp"
#include "toolkit/instance.hpp"

namespace toolkit {

Result<App> create_app(BuilderConfig config, Context context) {
    return fake::create_app(std::move(config), std::move(context));
}

InstanceClaim claim_instance(const Context& context) {
    return fake::claim_instance(context);
}

}  // namespace toolkit
