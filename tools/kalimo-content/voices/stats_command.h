// kalimo-content stats: the size of a destination per language, as a Markdown table.
#pragma once

#include <string>
#include <vector>

// arguments: what follows "stats" on the command line. Returns the exit status.
int RunStatsCommand(const std::vector<std::string>& arguments);
