// The checks of the spoken forms (attribute lecture) of a destination's texts.
#pragma once

#include "device/content/content_trace.h"
#include "platform/xml/dom.h"
#include "tools/kalimo-content/content_report.h"

// Reports, at the language element concerned: a spoken form not cut into the pieces of its
// text; a Chinese reading that does not fit its text (CheckSpokenForm); a spoken Chinese
// text of the phrasebook or a Chinese number word without a reading. Returns, one a line, the English texts of the
// phrasebook with a run of capitals and no spoken form, which the English voice may read as
// a word ("US" as "us"): listed for the author to hear, not problems.
std::vector<std::string> CheckSpokenForms(const platform::xml::DomDocument& document, const ContentTrace& trace,
                                          ProblemReport& report);
