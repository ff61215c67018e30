// kalimo-content play: plays stretches of a voice file, as the handheld would.
#pragma once

#include <string>
#include <vector>

// arguments: what follows "play" on the command line. Returns the exit status.
int RunPlayCommand(const std::vector<std::string>& arguments);
