// The installer's message catalogue: every text it shows, in French, English and Chinese.
#pragma once

#include <string>
#include <string_view>

enum SetupMessage : int {
  MSG_NEXT = 0,
  MSG_CANCEL,
  MSG_WILL_BE_INSTALLED,
  MSG_MUST_BE_CONNECTED,
  MSG_READ_AGREEMENT,
  MSG_ACCEPT,
  MSG_DO_NOT_ACCEPT,
  MSG_OPTIONS,
  MSG_FRENCH,
  MSG_ENGLISH,
  MSG_ITALIAN,
  MSG_SPANISH,
  MSG_CHINESE,
  MSG_CHINESE_FONT,
  MSG_ON,
  MSG_MEMORY_AVAILABLE,
  MSG_MEMORY_NEEDED,
  MSG_EXAMINING,
  MSG_DEVICE_ERROR,
  MSG_IS_MISSING,
  MSG_INSUFFICIENT_MEMORY,
  MSG_CONNECTING,
  MSG_CONNECTION_OK,
  MSG_CHECK_PROCESSOR,
  MSG_PROCESSOR_OK,
  MSG_BEGINNING_TRANSFER,
  MSG_COPYING,
  MSG_CANCELLING,
  MSG_CONFIRM_CANCEL,
  MSG_NOT_CONNECTED,
  MSG_WRONG_PROCESSOR,
  MSG_LOW_MEMORY_SELECT_CARD,
  MSG_LOW_MEMORY_INSTALL_CARD,
  MSG_INSTALLED,
  MSG_INSTALL_CANCELLED,
  MSG_TRANSFER_IN_PROGRESS,
  MSG_ALREADY_INSTALLED,
  MSG_APP_RUNNING,
  MSG_INSTALL_ERROR,
  MSG_UNIT_MB,
  MSG_VOICES,
  MSG_DELETING_FILES,
  MSG_EMPTY,
  MSG_NOT_REGULAR_FILE,
  MSG_REMOVED,
  kSetupMessageCount
};

// Installer languages.
enum : int { kLanguageFrench = 0, kLanguageEnglish = 1, kLanguageChinese = 2, kLanguageCount = 3 };

// The text of message n in the language (a pointer valid until the process ends).
const char16_t* SetupText(int n, int language);

// The language for a locale name ("fr_FR.UTF-8", "zh_CN", "fr"): French 0 and Chinese 2
// by the language code before "_", "." or "@"; anything else (also "C" or "") 1.
int LanguageFromLocale(std::string_view locale);
// The user's language from the locale settings of the environment: LC_ALL, else
// LC_MESSAGES, else LANG; when that names a language (not "C" or "POSIX"), the first entry
// of LANGUAGE goes before it.
int UserLanguage();

// The licence agreement shown for a language: French for 0, English otherwise.
const char16_t* AgreementText(int language);
