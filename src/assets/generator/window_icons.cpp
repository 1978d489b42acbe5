// Build-time generator: turns the rendered window icons into one C++ source.
//
//   marbleck_window_icons <output.cpp> [<side>=<image.png> ...]    (smallest side first)

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "marbleck_window_icons: %s\n", message.c_str());
    std::exit(1);
}

std::vector<unsigned char> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) fail("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

constexpr unsigned char png_signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output.cpp> [<side>=<image.png> ...]\n", argv[0]);
        return 2;
    }
    std::ostringstream images;
    std::ostringstream table;
    unsigned long previous = 0;
    for (int i = 2; i < argc; ++i) {
        const std::string argument = argv[i];
        const auto equals = argument.find('=');
        if (equals == std::string::npos) fail("not <side>=<image.png>: " + argument);
        const unsigned long side = std::strtoul(argument.substr(0, equals).c_str(), nullptr, 10);
        if (side == 0 || side <= previous) fail("sides must grow from 1: " + argument);
        previous = side;
        const auto bytes = read_file(argument.substr(equals + 1));
        if (bytes.size() < sizeof png_signature ||
            !std::equal(std::begin(png_signature), std::end(png_signature), bytes.begin())) {
            fail(argument.substr(equals + 1) + " is not a PNG image");
        }
        images << "constexpr std::uint8_t icon_" << side << "[" << bytes.size() << "] = {";
        for (std::size_t b = 0; b < bytes.size(); ++b) {
            if (b % 16 == 0) images << "\n    ";
            images << static_cast<unsigned>(bytes[b]) << ",";
        }
        images << "\n};\n";
        table << "    {" << side << ", icon_" << side << "},\n";
    }

    std::ostringstream out;
    out << "// Generated at build time from the rendered window icons. Do not edit.\n\n"
        << "#include <cstdint>\n\n#include \"assets/window_icons.hpp\"\n\n"
        << "namespace assets {\nnamespace {\n\n"
        << images.str();
    if (argc > 2) {
        out << "constexpr WindowIcon icons[] = {\n"
            << table.str() << "};\n\n}  // namespace\n\n"
            << "std::span<const WindowIcon> window_icons() noexcept { return icons; }\n";
    } else {
        out << "}  // namespace\n\nstd::span<const WindowIcon> window_icons() noexcept { return {}; }\n";
    }
    out << "\n}  // namespace assets\n";

    const std::string output = argv[1];
    const std::string temporary = output + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << out.str();
        if (!file.flush()) fail("cannot write " + temporary);
    }
    if (std::rename(temporary.c_str(), output.c_str()) != 0) fail("cannot write " + output);
    return 0;
}
