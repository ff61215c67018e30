// Labels from the vocabulary document.
#include "device/app/app_labels.h"
#include "device/app/kalimo_app.h"
#include "device/content/vocabulary.h"

// Delegates to LookupVocabulary on the vocabulary DOM that LoadVocabulary parses, so it expects
// that load to have run first.
bool CKalimoApp::GetVocabulary(int language, std::u16string_view key, std::u16string& label) const {
  return LookupVocabulary(m_pVocabulary, language, key, label);
}

void CKalimoApp::GetDayAndMonthNames(int language, std::array<std::u16string, 7>& days,
                                     std::array<std::u16string, 12>& months) const {
  std::u16string label;
  // Day names come from the "semaine" label split into 7 parts and month names from the "annee"
  // label split into 12; each array's size bounds its split.
  GetVocabulary(language, u"semaine", label);
  SplitNameList(label, days.data(), days.size());
  GetVocabulary(language, u"annee", label);
  SplitNameList(label, months.data(), months.size());
}

// These free functions let the controls reach the labels through theApp without including
// kalimo_app.h.
bool AppLabel(int language, std::u16string_view key, std::u16string& label) {
  return theApp.GetVocabulary(language, key, label);
}

void AppDayAndMonthNames(int language, std::array<std::u16string, 7>& days, std::array<std::u16string, 12>& months) {
  theApp.GetDayAndMonthNames(language, days, months);
}
