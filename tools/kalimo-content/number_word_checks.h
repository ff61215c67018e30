// The checks of a destination's number words (<voix><mots langue="..."><mot cle="...">).
#pragma once

#include "device/content/content_trace.h"
#include "platform/xml/dom.h"
#include "tools/kalimo-content/content_report.h"

// Reports, at the set or the word concerned: a set of an unknown language or a second set of
// one language; a word without a key or with the key of an earlier word of its set; a set
// that lacks a key the program can ask for (then that language says no amount, date or time
// at all). A destination without number words is not at fault: it says none.
void CheckNumberWords(const platform::xml::DomDocument& document, const ContentTrace& trace, ProblemReport& report);
