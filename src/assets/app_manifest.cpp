/*
 * Hands out the generated manifest constant by reference, without copying it.
 */
#include "assets/app_manifest.hpp"

#include "assets/built_in.hpp"

namespace assets {

const AppManifest& app_manifest() noexcept {
    return built_in::manifest;
}

}  // namespace assets
