// The GTK backend's entry point: what the seam's Builder::build and claim_instance reach in a program that
// CMake builds with this backend (toolkit_gtk_entry).

#include <utility>

#include "toolkit/builder.hpp"
#include "toolkit/gtk/app/create_app.hpp"
#include "toolkit/gtk/single_instance/instance_handover.hpp"
#include "toolkit/instance.hpp"

namespace toolkit {

Result<App> create_app(BuilderConfig config, Context context) {
    return gtk::create_app(std::move(config), std::move(context));
}

InstanceClaim claim_instance(const Context& context) {
    return gtk::claim_instance(context);
}

}  // namespace toolkit
