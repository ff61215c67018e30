// The checks of a destination's page structure: what parses as XML but breaks a page on
// the handheld (a shifted category, a choice or a composed sentence that goes wrong).
#pragma once

#include "device/content/content_trace.h"
#include "platform/xml/dom.h"
#include "tools/kalimo-content/content_report.h"

// Reports, at the node concerned: anything but a contexte between two contexte elements;
// unbalanced braces or brackets; a blank before "..."; a phrasebook line whose languages
// differ in their number of choice alternatives or in having a "..."; a follow-up page
// under a line without "...". The document must have been loaded with source positions.
void CheckPageStructure(const platform::xml::DomDocument& document, const ContentTrace& trace, ProblemReport& report);
