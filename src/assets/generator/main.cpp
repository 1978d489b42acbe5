// Build-time generator: turns packaging/manifest.json, the default window icon and every file of the
// frontend directory into one C++ source with the manifest constants and Brotli-compressed documents.
//
//   marbleck_asset_generator <manifest.json> <output.cpp>

#include <brotli/encode.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "assets/default_window_icon.hpp"

namespace fs = std::filesystem;

namespace assets::generator {
namespace {

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "marbleck_asset_generator: %s\n", message.c_str());
    std::exit(1);
}

std::vector<std::uint8_t> read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) fail("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> compress(const std::vector<std::uint8_t>& input, const fs::path& origin) {
    std::size_t size = std::max<std::size_t>(BrotliEncoderMaxCompressedSize(input.size()), 64);
    std::vector<std::uint8_t> output(size);
    if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, input.size(),
                               input.data(), &size, output.data())) {
        fail("cannot compress " + origin.string());
    }
    output.resize(size);
    return output;
}

using nlohmann::json;

const json& member(const json& object, std::string_view name, std::string_view where) {
    const auto found = object.find(name);
    if (found == object.end()) fail(std::string(where) + ": missing \"" + std::string(name) + "\"");
    return *found;
}

const std::string& string_member(const json& object, std::string_view name, std::string_view where) {
    const json& value = member(object, name, where);
    if (!value.is_string()) fail(std::string(where) + ": \"" + std::string(name) + "\" is not a string");
    return value.get_ref<const std::string&>();
}

std::optional<std::string> optional_string_member(const json& object, std::string_view name,
                                                  std::string_view where) {
    const json& value = member(object, name, where);
    if (value.is_null()) return std::nullopt;
    if (!value.is_string())
        fail(std::string(where) + ": \"" + std::string(name) + "\" is neither null nor a string");
    return value.get<std::string>();
}

const json& array_member(const json& object, std::string_view name, std::string_view where) {
    const json& array = member(object, name, where);
    if (!array.is_array()) fail(std::string(where) + ": \"" + std::string(name) + "\" is not an array");
    return array;
}

const json& object_member(const json& object, std::string_view name, std::string_view where) {
    const json& inner = member(object, name, where);
    if (!inner.is_object()) fail(std::string(where) + ": \"" + std::string(name) + "\" is not an object");
    return inner;
}

// The manifest as JSON, or the generator stops naming the file and what is wrong with it. A member named
// twice is refused: the library would keep the last one silently.
json parse_manifest(const fs::path& path) {
    const auto bytes = read_file(path);
    std::vector<std::set<std::string>> names;  // of each object being read, innermost last
    std::string duplicate;
    const auto check_names = [&](int, json::parse_event_t event, json& parsed) {
        if (event == json::parse_event_t::object_start) names.emplace_back();
        if (event == json::parse_event_t::object_end) names.pop_back();
        if (event == json::parse_event_t::key && !names.back().insert(parsed.get<std::string>()).second &&
            duplicate.empty()) {
            duplicate = parsed.get<std::string>();
        }
        return true;
    };
    try {
        json manifest = json::parse(bytes.begin(), bytes.end(), check_names);
        if (!duplicate.empty()) fail(path.string() + ": duplicate member \"" + duplicate + "\"");
        if (!manifest.is_object()) fail(path.string() + ": not a JSON object");
        return manifest;
    } catch (const json::parse_error& error) {
        // The library's text begins with its own exception's name, which says nothing to the reader.
        const std::string_view what = error.what();
        fail(path.string() + ": " + std::string(what.substr(what.find(']') + 2)));
    }
}

// A C++ string literal holding exactly these bytes. Octal escapes, unlike hex ones, end after
// three digits, so a following digit can never extend them.
std::string literal(std::string_view text) {
    std::string out = "std::string_view{\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7F && c != '?') {
            out += static_cast<char>(c);
        } else {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\%03o", c);
            out += escape;
        }
    }
    out += "\", " + std::to_string(text.size()) + "}";
    return out;
}

std::string optional_literal(const std::optional<std::string>& text) {
    return text ? literal(*text) : "std::nullopt";
}

void write_bytes(std::ostream& out, std::string_view name, const std::vector<std::uint8_t>& bytes) {
    out << "constexpr std::uint8_t " << name << "[" << bytes.size() << "] = {";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i % 16 == 0) out << "\n    ";
        out << static_cast<unsigned>(bytes[i]) << ",";
    }
    out << "\n};\n";
}

std::string string_array(std::ostream& out, std::string_view name, const std::vector<std::string>& items) {
    if (items.empty()) return "{}";
    out << "constexpr std::string_view " << name << "[] = {\n";
    for (const auto& item : items) out << "    " << literal(item) << ",\n";
    out << "};\n";
    return std::string(name);
}

struct Document {
    std::string key;
    std::vector<std::uint8_t> stream;
    std::size_t size = 0;
};

// Every regular file below the frontend directory, keyed "/" + its path relative to it.
std::vector<Document> read_documents(const fs::path& root) {
    std::error_code error;
    if (!fs::is_directory(root, error)) fail("frontend directory " + root.string() + " does not exist");
    std::vector<Document> documents;
    for (auto it = fs::recursive_directory_iterator(root, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (!it->is_regular_file(error)) continue;
        const auto bytes = read_file(it->path());
        documents.push_back(Document{"/" + it->path().lexically_relative(root).generic_string(),
                                     compress(bytes, it->path()), bytes.size()});
    }
    if (error) fail("cannot list " + root.string() + ": " + error.message());
    std::sort(documents.begin(), documents.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
    return documents;
}

std::string generate(const fs::path& manifest_path) {
    const json root = parse_manifest(manifest_path);
    const std::string where = manifest_path.filename().string();
    const fs::path packaging_dir = manifest_path.parent_path();

    const std::string& product_name = string_member(root, "product_name", where);
    const std::string& version = string_member(root, "version", where);
    const std::string& identifier = string_member(root, "identifier", where);
    const std::string& frontend_dir = string_member(root, "frontend_dir", where);
    const std::string& icon_path = string_member(root, "default_window_icon", where);

    std::vector<std::string> icons;
    for (const auto& icon : array_member(root, "icons", where)) {
        if (!icon.is_string()) fail(where + ": an entry of \"icons\" is not a string");
        icons.push_back(icon.get<std::string>());
    }
    std::vector<std::string> windows;
    for (const auto& window : array_member(root, "windows", where)) {
        if (!window.is_object()) fail(where + ": an entry of \"windows\" is not an object");
        windows.push_back(string_member(window, "label", where + " windows"));
    }
    const auto csp = optional_string_member(root, "csp", where);
    const auto tray_icon = optional_string_member(root, "tray_icon", where);
    const json& plugins = object_member(root, "plugins", where);
    const json& package = object_member(root, "package", where);
    const std::string package_where = where + " package";

    const auto icon = read_file(packaging_dir / icon_path);
    if (icon.size() != DEFAULT_WINDOW_ICON_SIZE) {
        fail("default window icon " + (packaging_dir / icon_path).string() + " is " +
             std::to_string(icon.size()) + " bytes; a 32x32 RGBA icon is " +
             std::to_string(DEFAULT_WINDOW_ICON_SIZE));
    }
    const auto documents = read_documents((packaging_dir / frontend_dir).lexically_normal());

    std::ostringstream out;
    out << "// Generated at build time from " << manifest_path.filename().string()
        << " and the frontend directory. Do not edit.\n\n"
        << "#include <cstdint>\n#include <optional>\n#include <string_view>\n\n"
        << "#include \"assets/built_in.hpp\"\n\n"
        << "namespace assets::built_in {\nnamespace {\n\n";

    const std::string icons_array = string_array(out, "icon_paths", icons);
    const std::string windows_array = string_array(out, "window_labels", windows);
    std::string plugins_array = "{}";
    if (!plugins.empty()) {
        out << "constexpr PluginSetting plugin_settings[] = {\n";
        for (const auto& [name, settings] : plugins.items()) {
            out << "    {" << literal(name) << ", " << literal(settings.dump()) << "},\n";
        }
        out << "};\n";
        plugins_array = "plugin_settings";
    }
    write_bytes(out, "window_icon_rgba", icon);
    for (std::size_t i = 0; i < documents.size(); ++i) {
        write_bytes(out, "document_" + std::to_string(i), documents[i].stream);
    }
    std::string documents_array = "{}";
    if (!documents.empty()) {
        out << "constexpr StoredDocument stored_documents[] = {\n";
        for (std::size_t i = 0; i < documents.size(); ++i) {
            out << "    {" << literal(documents[i].key) << ", document_" << i << ", " << documents[i].size
                << ", {}},\n";
        }
        out << "};\n";
        documents_array = "stored_documents";
    }

    out << "\n}  // namespace\n\n"
        << "constinit const AppManifest manifest{\n"
        << "    .product_name = " << literal(product_name) << ",\n"
        << "    .version = " << literal(version) << ",\n"
        << "    .identifier = " << literal(identifier) << ",\n"
        << "    .frontend_dir = " << literal(frontend_dir) << ",\n"
        << "    .icons = " << icons_array << ",\n"
        << "    .windows = " << windows_array << ",\n"
        << "    .csp = " << optional_literal(csp) << ",\n"
        << "    .tray_icon = " << optional_literal(tray_icon) << ",\n"
        << "    .plugins = " << plugins_array << ",\n"
        << "};\n\n"
        << "constinit const PackageTexts package{\n"
        << "    .name = " << literal(product_name) << ",\n"
        << "    .version = " << literal(version) << ",\n"
        << "    .authors = " << literal(string_member(package, "authors", package_where)) << ",\n"
        << "    .description = " << literal(string_member(package, "description", package_where)) << ",\n"
        << "    .package_name = " << literal(string_member(package, "package_name", package_where)) << ",\n"
        << "};\n\n"
        // No document carries content-security hashes while the manifest attaches no policy.
        << "constinit const PackagedAssets documents{" << documents_array << ", {}};\n\n"
        << "constinit const std::span<const std::uint8_t, DEFAULT_WINDOW_ICON_SIZE> "
           "window_icon{window_icon_rgba};\n\n"
        << "}  // namespace assets::built_in\n";
    return out.str();
}

void write_output(const fs::path& output, const std::string& source) {
    // Written beside the output and renamed, so a failed run never leaves a half-written source.
    const fs::path temporary = output.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << source;
        if (!out.flush()) fail("cannot write " + temporary.string());
    }
    std::error_code error;
    fs::rename(temporary, output, error);
    if (error) fail("cannot write " + output.string() + ": " + error.message());
}

}  // namespace
}  // namespace assets::generator

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <manifest.json> <output.cpp>\n", argv[0]);
        return 2;
    }
    assets::generator::write_output(fs::path(argv[2]), assets::generator::generate(fs::path(argv[1])));
    return 0;
}
