#pragma once
// Shared by the shell's tests: parsed URLs and the fake's call log.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/fake/fake_app.hpp"
#include "url/url.hpp"

namespace shell_test {

// A URL the test knows to be valid.
url::Url parse_url(std::string_view text);

// A fake app with the external opener registered, as the shell builds it.
std::shared_ptr<toolkit::fake::FakeApp> app_with_opener();

// The fake's call log without the lookup that the seam itself makes before each window creation
// (its duplicate-label check), so a log reads as the shell's own calls.
std::vector<std::string> calls(const toolkit::fake::FakeApp& app);

}  // namespace shell_test
