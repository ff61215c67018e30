// The search over a generated destination of about 100,000 lines in the five languages
// (a third of them on follow-up pages), loaded as the program loads it: fold the words,
// one pass over the French lines, compose each found sentence, write out its choices and
// fill a list box, as the search dialog does. The reference, in the same run: grep -F of
// the same two words (both required: one grep piped into the other) over a file of the
// same lines already folded.
// Two searches: one that finds a few lines, one that finds every line.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "bench/content/generated_destination.h"
#include "device/content/content_file.h"
#include "device/content/document_access.h"
#include "device/content/fold_text.h"
#include "device/content/languages.h"
#include "device/controls/zet_list_box.h"
#include "device/controls/zet_shared.h"
#include "device/screens/search_lines.h"
#include "platform/core/device_image.h"
#include "platform/core/text.h"
#include "platform/ui/app.h"
#include "platform/ui/controls.h"
#include "platform/xml/dom.h"

namespace {

using namespace platform::ui;

constexpr size_t kLines = 100000;

const std::filesystem::path kFolder =
    std::filesystem::temp_directory_path() / ("kalimo-bench-search-" + std::to_string(getpid()));
const std::filesystem::path kFoldedLines = kFolder / "folded-lines.txt";

struct Search {
  const char* name;
  std::u16string text;        // as typed
  std::string first, second;  // the folded words, for grep
};
const Search kFew{"few", u"réserver 4321", "RESERVER", "4321"};
const Search kEvery{"every", u"chambre personnes", "CHAMBRE", "PERSONNES"};

platform::xml::DomDocument g_document;
// The list the results go to (the dialog's wrapping list), in a window of the handheld's size.
CWnd* g_window = nullptr;
CZetListBox* g_list = nullptr;
long g_found = 0;

void RunSearch(const Search& search) {
  std::u16string folded = search.text;
  FoldText(folded);
  const std::vector<std::u16string> words = SplitSearchWords(folded);
  g_list->ResetContent();
  FindLines(g_document, ID_LANG_FR, words, [](const std::u16string& sentence, long index) {
    g_list->SetItemData(g_list->AddString(SpellOutChoices(sentence)), uintptr_t(index));
  });
  g_list->UpdateScrollBar();
  g_found = g_list->GetCount();
}

void RunGrep(const Search& search) {
  const std::string command = "LC_ALL=C grep -F '" + search.first + "' '" + kFoldedLines.string() +
                              "' | LC_ALL=C grep -F '" + search.second + "' > /dev/null";
  if (std::system(command.c_str()) != 0) std::fprintf(stderr, "search benchmark: grep found nothing\n");
}

// Processor seconds of this process and of its ended children (grep and its shell).
double ProcessorSeconds(int who) {
  rusage usage{};
  getrusage(who, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Each side is timed by the processor time it takes, its own and its children's (starting
// the shell and grep counts for grep), so that the load of the machine does not tip the
// ratio.
// The wall-clock time is kept beside it (wall_ms), for what the user waits.
template <typename Run>
void Measure(benchmark::State& state, Run run) {
  double wall = 0;
  for (auto _ : state) {
    const double before = ProcessorSeconds(RUSAGE_SELF) + ProcessorSeconds(RUSAGE_CHILDREN);
    const auto start = std::chrono::steady_clock::now();
    run();
    wall += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(ProcessorSeconds(RUSAGE_SELF) + ProcessorSeconds(RUSAGE_CHILDREN) - before);
  }
  state.counters["wall_ms"] = state.iterations() ? wall / double(state.iterations()) : 0;
}

void BM_Search(benchmark::State& state, const Search* search) {
  Measure(state, [search] { RunSearch(*search); });
  state.counters["found"] = double(g_found);
}

void BM_Grep(benchmark::State& state, const Search* search) {
  Measure(state, [search] { RunGrep(*search); });
}

bool Prepare(std::string* reason) {
  WriteGeneratedDestinationOfLines(kFolder, kLines);
  std::string error;
  if (!platform::MountHostFolder(kFolder, &error)) return *reason = error, false;
  std::u16string text;
  if (ReadContentFile(u"\\beijing", u"beijing.klm", text) < 0 || !platform::xml::CreateDomDocument(&g_document) ||
      !g_document.loadXML(text)) {
    return *reason = "the generated destination cannot be loaded", false;
  }
  // The reference's file: each French line's whole text, notes removed, folded.
  std::ofstream lines(kFoldedLines, std::ios::binary);
  const platform::xml::DomNodeList elements = g_document.getElementsByTagName(u"FR");
  for (long i = 0; i < elements.length(); ++i) {
    std::u16string line = elements.item(i).text();
    StripBraces(line);
    FoldText(line);
    lines << platform::Utf16ToUtf8(line) << '\n';
  }
  std::printf("%ld French lines\n", elements.length());
  g_window = new CWnd;
  g_window->CreateEx(0, WindowClass::Generic, u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 240, 320), nullptr, 0);
  g_list = new CZetListBox;
  g_list->CreateEx(0, WindowClass::ListBox, u"", WS_CHILD | WS_VISIBLE, CRect(0, 60, 240, 260), g_window, 1000);
  CreateSharedFonts();
  g_list->SetFont(&g_fontNormal);
  // The dialog measures its list's rows when it opens (FitHeightToLines).
  g_list->GetLineHeight();
  return true;
}

class Summary : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (!run.error_occurred && run.aggregate_name == "median")
        milliseconds[run.run_name.function_name] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> milliseconds;
};

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  UiPlatform ui(argc, argv, UiOptions{});
  benchmark::Initialize(&argc, argv);
  std::string reason;
  const bool ready = Prepare(&reason);
  Summary summary;
  if (ready) {
    for (const Search* search : {&kFew, &kEvery}) {
      for (auto [kind, run] : {std::pair{"BM_Grep/", &BM_Grep}, std::pair{"BM_Search/", &BM_Search}}) {
        benchmark::RegisterBenchmark((kind + std::string(search->name)).c_str(), run, search)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->MinTime(1)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
      }
    }
    benchmark::RunSpecifiedBenchmarks(&summary);
    g_window->DestroyWindow();
    delete g_list;
    delete g_window;
  }
  platform::UnmountDevice();
  std::filesystem::remove_all(kFolder);
  if (!ready) {
    std::fprintf(stderr, "search benchmark: %s\n", reason.c_str());
    return 1;
  }
  for (const Search* search : {&kFew, &kEvery}) {
    const double ours = summary.milliseconds["BM_Search/" + std::string(search->name)];
    const double grep = summary.milliseconds["BM_Grep/" + std::string(search->name)];
    std::printf("search '%s' / grep -F: %.1f ms / %.1f ms = %.2fx\n", platform::Utf16ToUtf8(search->text).c_str(), ours,
                grep, grep > 0 ? ours / grep : 0);
  }
  return 0;
}
