/*
 * Builds the package information from the compiled-in texts by parsing the version text, and keeps
 * one result for the process.
 */
#include "assets/package_info.hpp"

#include <string>

#include "assets/built_in.hpp"
#include "base/fatal.hpp"

namespace assets {

PackageInfo build_package_info(const PackageTexts& texts) {
    auto version = parse_semver(texts.version);
    if (!version) {
        base::fatal(std::string("the package version is a semantic version: ") +
                    std::string(debug_name(version.error())));
    }
    // Only the version gets storage of its own; the other fields stay views, so the characters
    // behind texts must outlive the result.
    return PackageInfo{
        .name = texts.name,
        .version = std::move(*version),
        .authors = texts.authors,
        .description = texts.description,
        .package_name = texts.package_name,
    };
}

const PackageInfo& package_info() {
    static const PackageInfo info = build_package_info(built_in::package);
    return info;
}

}  // namespace assets
