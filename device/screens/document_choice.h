// The choice of the destination: the folders of the data folder, the chooser when there is
// more than one, and the load of the chosen document.
#pragma once

#include <string>

class CKalimoApp;

// The destination folder the traveller picks (the only one without asking); false when
// there is none or the chooser is closed.
bool SelectDocumentFile(const CKalimoApp& app, std::u16string& folder);
// Picks a destination and loads its document; on failure the one in use before stays.
bool ChooseDocument(CKalimoApp& app);
