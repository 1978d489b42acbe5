#pragma once

namespace shell {

// The whole life of the shell: start URL, assembly, build, event loop. Main thread only; never returns.
[[noreturn]] void run();

}  // namespace shell
