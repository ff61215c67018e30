// The kit's scrolling list against a QListWidget in word-wrap mode, in the same run, on the
// 1,000 longest French lines of the Beijing content (some with a choice group): filling
// (with UpdateScrollBar), painting the visible rows, and scrolling through the whole list
// one line at a time with a repaint after each step. Both lists are 240 × 180 pixels with
// a 14-pixel Tahoma.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListWidget>
#include <QScrollBar>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "device/content/document_access.h"
#include "device/controls/zet_list_box.h"
#include "device/controls/zet_shared.h"
#include "platform/core/text.h"
#include "platform/ui/app.h"
#include "platform/xml/dom.h"

using namespace platform::ui;

namespace {

constexpr int kWidth = 240, kHeight = 180, kLines = 1000;

// Every French line text of the content sources (each file read as a fragment).
std::vector<std::u16string> LongestLines() {
  std::vector<std::u16string> texts;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(KALIMO_CONTENT_SOURCES) / "beijing")) {
    std::ostringstream bytes;
    bytes << std::ifstream(entry.path()).rdbuf();
    platform::xml::DomDocument doc;
    platform::xml::CreateDomDocument(&doc);
    if (!doc.loadXML(u"<r>" + platform::Utf8ToUtf16(bytes.str()) + u"</r>")) continue;
    const platform::xml::DomNodeList lines = doc.selectNodes(u"//ligne/FR");
    for (long i = 0; i < lines.length(); ++i) {
      std::u16string text;
      if (GetElementText(lines.item(i), text)) texts.push_back(text);
    }
  }
  std::stable_sort(texts.begin(), texts.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
  texts.resize(std::min<size_t>(texts.size(), kLines));
  return texts;
}

const std::vector<std::u16string>& Texts() {
  static const std::vector<std::u16string> texts = LongestLines();
  return texts;
}

// The offscreen platform paints only what is asked for: each list is rendered to an image
// through its top-level widget, as the screen would show it.
QWidget* NewTopLevel(const QWidgetList& before) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (!before.contains(w)) return w;
  return nullptr;
}

struct KitList {
  CWnd host;
  CZetListBox list;
  QWidget* top = nullptr;
  KitList() {
    const QWidgetList before = QApplication::topLevelWidgets();
    host.CreateEx(0, WindowClass::Generic, u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), nullptr, 0);
    top = NewTopLevel(before);
    list.CreateEx(0, WindowClass::ListBox, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), &host, 1000);
    CreateSharedFonts();
    list.SetFont(&g_fontNormal);
  }
  void Fill() {
    list.ResetContent();
    for (size_t i = 0; i < Texts().size(); ++i) list.SetItemData(list.AddString(Texts()[i]), i);
    list.UpdateScrollBar();
  }
};

struct QtList {
  QListWidget list;
  QtList() {
    list.setWordWrap(true);
    list.setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(12);
    list.setFont(font);
    list.resize(kWidth, kHeight);
    list.show();
  }
  void Fill() {
    list.clear();
    for (const std::u16string& text : Texts()) list.addItem(QString::fromUtf16(text.data(), qsizetype(text.size())));
    list.doItemsLayout();
  }
};

void BM_KitFill(benchmark::State& state) {
  KitList kit;
  for (auto _ : state) kit.Fill();
}

void BM_QtFill(benchmark::State& state) {
  QtList qt;
  for (auto _ : state) qt.Fill();
}

void BM_KitPaint(benchmark::State& state) {
  KitList kit;
  kit.Fill();
  for (auto _ : state) benchmark::DoNotOptimize(kit.top->grab());
}

void BM_QtPaint(benchmark::State& state) {
  QtList qt;
  qt.Fill();
  for (auto _ : state) benchmark::DoNotOptimize(qt.list.grab());
}

void BM_KitScroll(benchmark::State& state) {
  KitList kit;
  kit.Fill();
  for (auto _ : state) {
    kit.list.SetTopIndex(0);
    for (int i = 0; i < kit.list.GetCount(); ++i) {
      kit.list.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), LPARAM(kit.list.m_scrollBar.m_hWnd));
      benchmark::DoNotOptimize(kit.top->grab());
    }
  }
}

void BM_QtScroll(benchmark::State& state) {
  QtList qt;
  qt.Fill();
  QScrollBar* bar = qt.list.verticalScrollBar();
  for (auto _ : state) {
    bar->setValue(0);
    for (int i = 0; i < qt.list.count(); ++i) {
      bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
      benchmark::DoNotOptimize(qt.list.grab());
    }
  }
}

BENCHMARK(BM_KitFill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtFill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KitPaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QtPaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KitScroll)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_QtScroll)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  UiOptions options;
  options.handheldScreen = false;
  UiPlatform platform(argc, argv, options);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
