#pragma once
// The package information kept beside the manifest, with its version parsed.

#include <string_view>

#include "assets/semver.hpp"

namespace assets {

// The package texts as they are compiled in, before the version is parsed.
struct PackageTexts {
    std::string_view name;
    std::string_view version;
    std::string_view authors;
    std::string_view description;
    std::string_view package_name;
};

struct PackageInfo {
    std::string_view name;
    SemVer version;
    std::string_view authors;
    std::string_view description;
    std::string_view package_name;
};

// Built on first use and kept for the life of the process. A built-in version that is no semantic
// version is a defect of the build: the first call then ends the process with a fatal report.
const PackageInfo& package_info();

// The step behind package_info(), exposed so that tests can give it texts of their own.
PackageInfo build_package_info(const PackageTexts& texts);

}  // namespace assets
