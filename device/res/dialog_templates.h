// The handheld program's dialog templates.
#pragma once

#include "platform/ui/dialog.h"

void RegisterDialogTemplates();
