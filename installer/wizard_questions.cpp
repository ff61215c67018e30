/*
 * Answers the install steps' questions for the windowed runs. Each yes/no or retry question is a
 * warning message box shown through theApp, and it returns true only for the affirmative button.
 * Status is passed to the onStatus callback when one is set. A removal's progress dialog is held
 * in m_progress from RemovalBegins to RemovalEnds, and Step advances it in between; the destructor
 * calls RemovalEnds so that a dialog still open gets closed.
 */
#include "installer/wizard_questions.h"

#include "installer/setup_app.h"
#include "installer/setup_text.h"
#include "platform/core/errors.h"
#include "platform/core/message_box.h"

using namespace platform::ui;

CWizardQuestions::CWizardQuestions() = default;
CWizardQuestions::~CWizardQuestions() { RemovalEnds(); }

void CWizardQuestions::Status(int message) {
  if (onStatus) onStatus(message);
}

bool CWizardQuestions::RetryConnection() {
  return theApp.MessageBoxText(MSG_NOT_CONNECTED, platform::MB_RETRYCANCEL | platform::MB_ICONWARNING) ==
         platform::IDRETRY;
}

bool CWizardQuestions::InstallOnOtherProcessor() {
  return theApp.MessageBoxText(MSG_WRONG_PROCESSOR, platform::MB_YESNO | platform::MB_ICONWARNING) == platform::IDYES;
}

// Both figures go unused here and storeCount picks the message: with two or more stores the user
// is told to select a card, with fewer to install one.
bool CWizardQuestions::InstallDespiteLowMemory(uint64_t, uint64_t) {
  // The options page shows both figures; the question says where the room can come from.
  const int message = storeCount >= 2 ? MSG_LOW_MEMORY_SELECT_CARD : MSG_LOW_MEMORY_INSTALL_CARD;
  return theApp.MessageBoxText(message, platform::MB_YESNO | platform::MB_ICONWARNING) == platform::IDYES;
}

void CWizardQuestions::RegistryFailed(uint32_t error) {
  // The device error text and the system's message for the code are shown on two lines.
  theApp.MessageBoxText(std::u16string(theApp.Text(MSG_DEVICE_ERROR)) + u"\n" + platform::FormatErrorMessage(error),
                        platform::MB_OK | platform::MB_ICONERROR);
}

bool CWizardQuestions::ReplaceInstallation() {
  return theApp.MessageBoxText(MSG_ALREADY_INSTALLED, platform::MB_YESNO | platform::MB_ICONWARNING) == platform::IDYES;
}

bool CWizardQuestions::RetryWhileRunning() {
  return theApp.MessageBoxText(MSG_APP_RUNNING, platform::MB_RETRYCANCEL | platform::MB_ICONWARNING) ==
         platform::IDRETRY;
}

void CWizardQuestions::RemovalBegins(size_t steps) {
  m_progress = std::make_unique<CSetupProgressDlg>();
  m_progress->Create(nullptr);
  // The range is the number of steps taken, so the bar ends full.
  m_progress->SetRange(0, steps);
  m_progress->SetStep(1);
  m_progress->SetWindowText(theApp.Text(MSG_DELETING_FILES));
  m_progress->ShowWindow(SW_SHOW);
}

// Does nothing when no removal dialog exists.
void CWizardQuestions::Step() {
  if (m_progress) m_progress->Step();
}

void CWizardQuestions::RemovalEnds() {
  // With no dialog this does nothing, so the destructor can call it after RemovalEnds has already
  // run.
  if (m_progress) m_progress->DestroyWindow();
  m_progress.reset();
}
