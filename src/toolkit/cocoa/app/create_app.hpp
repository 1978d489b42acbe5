#pragma once

#include "toolkit/builder.hpp"

namespace toolkit::cocoa {

// toolkit::create_app on macOS (see entry.mm): on the main thread.
Result<App> create_app(BuilderConfig config, Context context);

}  // namespace toolkit::cocoa
