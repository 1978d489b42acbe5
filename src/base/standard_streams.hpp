#pragma once

namespace base {

// Opens /dev/null on any of descriptors 0, 1 and 2 that the process was started without. Otherwise the next
// file or socket the process opens takes that number, and writes meant for standard error go into it.
void keep_standard_streams_open() noexcept;

}  // namespace base
