// Reading and parsing a generated 5 MB destination the way the handheld does (one read and
// unscrambling per file, include expansion in UTF-8, DOM parsed in place) against pugixml
// parsing the same expanded text from memory, in the same run; beside it, the content
// tool's way (decoded into UTF-16, which the DOM writes back as UTF-8). Prints the ratios
// and the peak of the memory each holds.
//
// The allocator is told to keep what is freed (mallopt), so that every side is measured
// warm: otherwise glibc hands back to the system whatever lies above its trim threshold
// and the side with the larger peak pays page faults again on every iteration.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "allocation_peak.h"
#include "device/content/content_file.h"
#include "generated_destination.h"
#include "platform/core/device_image.h"
#include "platform/core/text.h"
#include "platform/xml/dom.h"

namespace {

constexpr size_t kDestinationBytes = 5 * 1024 * 1024;
constexpr unsigned kParseFlags = pugi::parse_default | pugi::parse_comments | pugi::parse_pi | pugi::parse_declaration;

const std::filesystem::path kFolder =
    std::filesystem::temp_directory_path() / ("kalimo-bench-content-" + std::to_string(getpid()));
size_t g_fileBytes = 0;
std::string g_expanded;  // the expanded text, UTF-8

// Runs one load per iteration (false: it failed) and reports the bytes of the content files
// per second and the peak of what was allocated meanwhile.
template <typename Load>
void MeasureLoads(benchmark::State& state, Load load) {
  const size_t before = AllocatedBytes();
  ResetAllocationPeak();
  for (auto _ : state) {
    if (!load()) state.SkipWithError("the load failed");
  }
  state.counters["peak_MB"] = static_cast<double>(PeakAllocatedBytes() - before) / (1024.0 * 1024.0);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * g_fileBytes));
}

void BM_ReadContentFileAndDom(benchmark::State& state) {
  MeasureLoads(state, [] {
    std::string text;
    platform::xml::DomDocument document;
    return ReadContentFile(u"\\beijing", u"beijing.klm", text) >= 0 && platform::xml::CreateDomDocument(&document) &&
           document.loadXMLInPlace(std::move(text));
  });
}

void BM_ReadContentFileOnly(benchmark::State& state) {
  MeasureLoads(state, [] {
    std::string text;
    return ReadContentFile(u"\\beijing", u"beijing.klm", text) >= 0;
  });
}

void BM_ReadUtf16AndDom(benchmark::State& state) {
  MeasureLoads(state, [] {
    std::u16string text;
    platform::xml::DomDocument document;
    return ReadContentFile(u"\\beijing", u"beijing.klm", text) >= 0 && platform::xml::CreateDomDocument(&document) &&
           document.loadXML(text);
  });
}

void BM_PugixmlFromUtf8(benchmark::State& state) {
  MeasureLoads(state, [] {
    pugi::xml_document document;
    return bool(document.load_buffer(g_expanded.data(), g_expanded.size(), kParseFlags, pugi::encoding_utf8));
  });
}

BENCHMARK(BM_PugixmlFromUtf8)->Unit(benchmark::kMillisecond)->MinTime(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ReadContentFileAndDom)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ReadContentFileOnly)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ReadUtf16AndDom)->Unit(benchmark::kMillisecond)->MinTime(1)->Repetitions(5)->ReportAggregatesOnly(true);

// Keeps the median processor time and the peak of every benchmark for the summary.
class Summary : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred || run.aggregate_name != "median") continue;
      const std::string& name = run.run_name.function_name;
      milliseconds[name] = run.GetAdjustedCPUTime();
      const auto peak = run.counters.find("peak_MB");
      if (peak != run.counters.end()) megabytes[name] = peak->second;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> milliseconds, megabytes;
};

bool Prepare(std::string* reason) {
  g_fileBytes = WriteGeneratedDestination(kFolder, kDestinationBytes);
  std::string error;
  if (!platform::MountHostFolder(kFolder, &error)) return *reason = error, false;
  if (ReadContentFile(u"\\beijing", u"beijing.klm", g_expanded) < 0) {
    return *reason = "the generated destination cannot be read", false;
  }
  return true;
}

double Ratio(const std::map<std::string, double>& times, const std::string& ours, const std::string& reference) {
  const auto a = times.find(ours);
  const auto b = times.find(reference);
  return a == times.end() || b == times.end() || b->second <= 0 ? 0 : a->second / b->second;
}

}  // namespace

int main(int argc, char** argv) {
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  mallopt(M_MMAP_THRESHOLD, 1 << 30);
  // The repetitions of all benchmarks are run in a shuffled order, so that a change in the
  // machine's load falls on every side alike instead of on the one running at the time.
  std::vector<char*> args(argv, argv + argc);
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  std::string reason;
  const bool ready = Prepare(&reason);
  Summary summary;
  if (ready) benchmark::RunSpecifiedBenchmarks(&summary);
  platform::UnmountDevice();
  std::filesystem::remove_all(kFolder);
  if (!ready) {
    std::fprintf(stderr, "content benchmark: %s\n", reason.c_str());
    return 1;
  }
  std::printf("\n%.1f MB of content files, %.1f MB of expanded UTF-8 text\n", g_fileBytes / 1048576.0,
              g_expanded.size() / 1048576.0);
  const auto& t = summary.milliseconds;
  std::printf("ReadContentFile + DOM / pugixml from UTF-8: %.2fx\n",
              Ratio(t, "BM_ReadContentFileAndDom", "BM_PugixmlFromUtf8"));
  std::printf("ReadContentFile alone / pugixml from UTF-8: %.2fx\n",
              Ratio(t, "BM_ReadContentFileOnly", "BM_PugixmlFromUtf8"));
  std::printf("the content tool's UTF-16 read + DOM / pugixml from UTF-8: %.2fx\n",
              Ratio(t, "BM_ReadUtf16AndDom", "BM_PugixmlFromUtf8"));
  if (AllocationsCounted()) {
    for (const auto& [name, megabytes] : summary.megabytes)
      std::printf("peak memory %s: %.1f MB\n", name.c_str(), megabytes);
    std::printf("peak of ReadContentFile + DOM / pugixml's: %.2fx\n",
                Ratio(summary.megabytes, "BM_ReadContentFileAndDom", "BM_PugixmlFromUtf8"));
  }
  return 0;
}
