/*
 * Builds the script as text, with version and platform placed in it as quoted literals.
 */
#include "shell/marker_script.hpp"

namespace shell {
namespace {

void append_quoted(std::string& script, std::string_view text) {
    script.push_back('"');
    for (char c : text) {
        // The added backslash keeps a quote or backslash in the text from ending or altering the
        // literal: a"b is written as a\"b.
        if (c == '"' || c == '\\') script.push_back('\\');
        script.push_back(c);
    }
    script.push_back('"');
}

}  // namespace

std::string_view desktop_platform() noexcept {
    return MARBLECK_PLATFORM_TEXT;
}

std::string desktop_marker_script(std::string_view version, std::string_view platform) {
    std::string script =
        "Object.defineProperty(window, '__MARBLECK_DESKTOP__', { value: Object.freeze({ version: ";
    append_quoted(script, version);
    script += ", platform: ";
    append_quoted(script, platform);
    // Not configurable, and not writable by default, so a page can neither redefine, delete nor
    // assign over the global.
    script += " }), configurable: false });";
    return script;
}

}  // namespace shell
