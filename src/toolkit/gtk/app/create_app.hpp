#pragma once

#include "toolkit/builder.hpp"

namespace toolkit::gtk {

// toolkit::create_app on GTK (see entry.cpp): on the process's main thread, with a display.
Result<App> create_app(BuilderConfig config, Context context);

}  // namespace toolkit::gtk
