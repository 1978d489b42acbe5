// Parser throughput on a corpus of everyday URLs, beside two references measured in the same run: copying the
// same bytes into strings (the floor for any parser that returns an owned record) and ICU's UTS #46
// conversion alone for the IDN hosts.

#include <benchmark/benchmark.h>
#include <unicode/uidna.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "url/url.hpp"
#include "url_corpus.hpp"

namespace {

std::size_t total_bytes(const std::vector<std::string>& inputs) {
    std::size_t bytes = 0;
    for (const auto& input : inputs) bytes += input.size();
    return bytes;
}

// One iteration handles the whole list, so both rates multiply one pass by the iteration count: 3
// inputs of 20 bytes each over 1000 iterations give 3000 items and 60000 bytes. Call it after the
// timed loop, when iterations() covers the whole run.
void report(benchmark::State& state, const std::vector<std::string>& inputs) {
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * inputs.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * total_bytes(inputs)));
}

void parse_all(benchmark::State& state, const std::vector<std::string>& inputs, const url::Url* base) {
    // An untimed pass first: an entry that fails to parse would leave through an error path and
    // distort the mean, so it stops the benchmark and is named instead.
    for (const auto& input : inputs) {
        if (!url::parse(input, base)) {
            state.SkipWithError(("corpus entry does not parse: " + input).c_str());
            return;
        }
    }
    for (auto _ : state) {
        for (const auto& input : inputs) {
            // The result dies at the end of each step, so its destruction is timed together with
            // the parse.
            auto parsed = url::parse(input, base);
            benchmark::DoNotOptimize(parsed);
        }
    }
    report(state, inputs);
}

void BM_ParseAbsolute(benchmark::State& state) {
    parse_all(state, url_bench::corpus().absolute, nullptr);
}
BENCHMARK(BM_ParseAbsolute);

void BM_ParseRelativeWithBase(benchmark::State& state) {
    // Parsed once, outside the timing; it lives until parse_all returns, so the pointer stays
    // valid throughout.
    const auto base = url::parse(url_bench::corpus().base);
    parse_all(state, url_bench::corpus().relative, &*base);
}
BENCHMARK(BM_ParseRelativeWithBase);

void BM_CopyAbsolute(benchmark::State& state) {
    const auto& inputs = url_bench::corpus().absolute;
    for (auto _ : state) {
        for (const auto& input : inputs) {
            // A fresh string per entry, so the floor includes allocating and freeing for entries
            // too long for the string's internal buffer.
            std::string copy(input.data(), input.size());
            benchmark::DoNotOptimize(copy);
        }
    }
    report(state, inputs);
}
BENCHMARK(BM_CopyAbsolute);

std::vector<std::string> idn_urls() {
    std::vector<std::string> urls;
    for (const auto& host : url_bench::corpus().idn_hosts) urls.push_back("https://" + host + "/");
    return urls;
}

void BM_ParseIdnHosts(benchmark::State& state) {
    parse_all(state, idn_urls(), nullptr);
}
BENCHMARK(BM_ParseIdnHosts);

void BM_Uts46OnlyIdnHosts(benchmark::State& state) {
    const auto& hosts = url_bench::corpus().idn_hosts;
    UErrorCode status = U_ZERO_ERROR;
    // Opened once before the loop so that only conversions are timed, and closed after it. When
    // opening fails the function returns before any use.
    UIDNA* idna = uidna_openUTS46(UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ | UIDNA_NONTRANSITIONAL_TO_ASCII |
                                      UIDNA_NONTRANSITIONAL_TO_UNICODE,
                                  &status);
    if (U_FAILURE(status)) {
        state.SkipWithError("uidna_openUTS46 failed");
        return;
    }
    // One stack buffer serves all hosts, so no output allocation is timed; ICU gets its capacity
    // and writes no further than that.
    char out[256];
    for (auto _ : state) {
        for (const auto& host : hosts) {
            // Reset for each host, because ICU functions return at once when the status passed in
            // already holds a failure; a reused one would turn later conversions into no-ops.
            UErrorCode error = U_ZERO_ERROR;
            UIDNAInfo info = UIDNA_INFO_INITIALIZER;
            const int32_t n = uidna_nameToASCII_UTF8(idna, host.data(), static_cast<int32_t>(host.size()),
                                                     out, sizeof out, &info, &error);
            benchmark::DoNotOptimize(n);
            benchmark::DoNotOptimize(out);
        }
    }
    uidna_close(idna);
    report(state, hosts);
}
BENCHMARK(BM_Uts46OnlyIdnHosts);

// Console output plus the ratios between each measurement and its reference.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // A run that failed or did not iterate leaves no entry, and print_ratio then skips its
            // pair. Repeated runs share a name, so the last one is kept.
            if (!run.error_occurred && run.iterations > 0)
                ns_per_iteration_[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Runs after the last report, so both halves of a pair are known whatever order they ran in.
    void Finalize() override {
        ConsoleReporter::Finalize();
        print_ratio("BM_ParseAbsolute", "BM_CopyAbsolute", "parse / copy of the same bytes");
        print_ratio("BM_ParseIdnHosts", "BM_Uts46OnlyIdnHosts", "IDN URL parse / UTS #46 alone");
    }

private:
    void print_ratio(const std::string& measured, const std::string& reference, const char* label) {
        const auto m = ns_per_iteration_.find(measured);
        const auto r = ns_per_iteration_.find(reference);
        // A filter on the command line can leave out either half; the ratio is then not printed.
        // The test on the reference also prevents a division by zero. 300 ns against 100 ns prints
        // 3.00x.
        if (m == ns_per_iteration_.end() || r == ns_per_iteration_.end() || r->second <= 0) return;
        std::printf("%-36s %8.2fx\n", label, m->second / r->second);
    }

    // Nanoseconds hold because these benchmarks keep the library's default time unit; setting
    // another unit on one of a pair would falsify their ratio.
    std::map<std::string, double> ns_per_iteration_;
};

}  // namespace

int main(int argc, char** argv) {
    // Initialize removes the library's own flags from argv, so what is left for the next check is
    // unknown and ends the program with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // This first use of the corpus also builds it, before any benchmark runs.
    std::printf("corpus: %zu absolute URLs (%zu bytes), %zu relative\n", url_bench::corpus().absolute.size(),
                total_bytes(url_bench::corpus().absolute), url_bench::corpus().relative.size());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
