#include "shell/run.hpp"

#include <string>
#include <utility>

#include "assets/app_manifest.hpp"
#include "assets/default_window_icon.hpp"
#include "assets/package_info.hpp"
#include "assets/packaged_assets.hpp"
#include "assets/window_icons.hpp"
#include "base/fatal.hpp"
#include "base/standard_streams.hpp"
#include "shell/notification_permission.hpp"
#include "shell/sandbox_report.hpp"
#include "shell/setup.hpp"
#include "shell/single_instance.hpp"
#include "shell/start_url.hpp"
#include "toolkit/builder.hpp"
#include "toolkit/instance.hpp"

namespace shell {
namespace {

// What the application carries in for its life: identity, the packaged documents and the window icon.
toolkit::Context built_in_context() {
    const assets::AppManifest& manifest = assets::app_manifest();
    const assets::PackageInfo& package = assets::package_info();
    toolkit::Context context;
    context.product_name = std::string(manifest.product_name);
    context.version = std::string(manifest.version);
    context.application_id = std::string(manifest.identifier);
    context.package_name = std::string(package.package_name);
    context.packaged_document = [](std::string_view key) { return assets::packaged_assets().get(key); };
    context.default_icon_rgba = assets::default_window_icon();
    for (const assets::WindowIcon& icon : assets::window_icons())
        context.window_icons.push_back({icon.side, icon.png});
    return context;
}

}  // namespace

void run() {
    // A closed standard error must lose our lines, not hand its number to WebKit's first socket.
    base::keep_standard_streams_open();
    toolkit::Context context = built_in_context();
    // A second launch on the same website data hands over to the first before it reads anything of its own:
    // its MARBLECK_DESKTOP_URL is never looked at.
    if (const toolkit::InstanceClaim claim = toolkit::claim_instance(context); claim.unavailable) {
        refuse_unclaimed_launch(*claim.unavailable);
    } else if (claim.gave_up_waiting) {
        give_up_on_quitting_instance(*claim.gave_up_waiting);
    } else if (!claim.first) {
        leave_to_running_instance(claim.handover);
    }
    // Then the start URL, so that the fallback line, when there is one, is the process's first output.
    StartUrl start = resolve_start_url();

    toolkit::Builder builder = toolkit::Builder::with_defaults();
    builder.register_external_opener();
    builder.report_unsandboxed(report_unsandboxed_pages);
    builder.allow_notifications(notifying_origins(start.start_origin));
    builder.setup(setup_hook(std::move(start.start_url), std::move(start.start_origin)));

    auto app = std::move(builder).build(std::move(context));
    if (!app) base::fatal("error while running the Marbleck desktop shell: " + app.error().describe());
    app->run();
}

}  // namespace shell
