// The language pair: the traveller's language and the destination's (language ids).
#pragma once

#include "device/content/languages.h"

extern int g_nOrigin;
extern int g_nDestination;
// Set while the traveller speaks (lines of the speaking side), clear after a swap.
extern bool g_bUserSpeaks;
