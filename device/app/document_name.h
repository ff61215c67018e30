// Names of content documents: the destination a file or folder name stands for, and the
// split of a document named on the command line.
#pragma once

#include <string>
#include <string_view>

// The part of the name before its first dot, in lower case: beijing for Beijing.klm,
// paris for Paris.old. It names the destination's folder and its vocabulary key.
std::u16string DestinationKeyOf(std::u16string_view name);

struct DocumentName {
  std::u16string dataFolder;   // the folder before the last backslash; unchanged without one
  std::u16string docFile;      // the file name, with `extension` added when it has no dot
  std::u16string destination;  // DestinationKeyOf(docFile)
};

// Splits a document name or path: "beijing" gives beijing.klm in the unchanged data folder;
// "\Cartes\paris.klm" gives paris.klm in \Cartes, and so does "\Cartes\Paris\paris.klm" (a
// document inside its destination's folder). A trailing backslash splits nothing.
DocumentName SplitDocumentName(std::u16string_view word, std::u16string_view dataFolder, std::u16string_view extension);
