// What the window tests share: the window system started once for the test program, a
// handheld image holding a small vocabulary, and modal runs that prove their checks ran.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/ui/app.h"
#include "platform/ui/dialog.h"

// Makes a device image in a fresh temporary folder with \Kalimo\vocabulaire.inc holding
// `vocabularyXml` (scrambled as the handheld reads it), mounts it and loads the vocabulary
// into theApp. Returns the image's folder.
std::filesystem::path MountVocabularyImage(const std::string& vocabularyXml);

// The vocabulary of the tests: "apropos", "ok", "abandon" and "titre" in French and Chinese.
extern const char kTestVocabulary[];

// Runs `dialog` modally with `body` called once inside the run, from its event loop; if
// `body` returns with the dialog still running, the run ends with IDCANCEL. Returns what
// DoModal returned, or nothing when `body` did not run to its end: the dialog never got to
// its loop (a failure is added here) or an assertion in `body` failed. Assert on the result,
// so that the checks after it never run on a dialog that did not open:
//   ASSERT_EQ(RunModal(dlg, [&] { ... }), IDOK);
inline std::optional<intptr_t> RunModal(platform::ui::CDialog& dialog, std::function<void()> body) {
  struct Run {
    platform::ui::CDialog* dialog;
    std::function<void()> body;
    bool over = false;  // DoModal returned: the task, if still queued, must not touch the test
    bool reached = false, finished = false;
  };
  auto run = std::make_shared<Run>(Run{&dialog, std::move(body)});
  platform::ui::PostTask([run] {
    if (run->over || !run->dialog->IsModalRunning()) return;
    run->reached = true;
    const bool failedBefore = ::testing::Test::HasFatalFailure();
    run->body();
    run->finished = failedBefore || !::testing::Test::HasFatalFailure();
    if (run->dialog->IsModalRunning()) run->dialog->EndDialog(platform::ui::IDCANCEL);
  });
  const intptr_t result = dialog.DoModal();
  run->over = true;
  if (!run->reached) {
    ADD_FAILURE() << "the dialog's modal run never reached the test's body (DoModal returned " << result << ")";
    return std::nullopt;
  }
  if (!run->finished) return std::nullopt;
  return result;
}
