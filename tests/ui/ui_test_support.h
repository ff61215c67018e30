// What the window tests share: the window system started once for the test program, and
// a handheld image holding a small vocabulary.
#pragma once

#include <filesystem>
#include <string>

// Makes a device image in a fresh temporary folder with \Kalimo\vocabulaire.inc holding
// `vocabularyXml` (scrambled as the handheld reads it), mounts it and loads the vocabulary
// into theApp. Returns the image's folder.
std::filesystem::path MountVocabularyImage(const std::string& vocabularyXml);

// The vocabulary of the tests: "apropos", "ok", "abandon" and "titre" in French and Chinese.
extern const char kTestVocabulary[];
