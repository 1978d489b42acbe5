#pragma once
// URLs shaped like the ones a browser meets, for measuring the parser.

#include <string>
#include <vector>

namespace url_bench {

struct Corpus {
    std::vector<std::string>
        absolute;      // https and http with paths and queries, IDNs, IPv4/IPv6, file, others
    std::string base;  // the base for `relative`
    std::vector<std::string> relative;
    std::vector<std::string> idn_hosts;  // the non-ASCII host names inside `absolute`
};

const Corpus& corpus();

}  // namespace url_bench
