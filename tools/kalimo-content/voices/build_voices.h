// kalimo-content build-voices: synthesises the voice files of a destination and writes the
// son attributes of its phrasebook lines from the real times.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct BuildVoicesOptions {
  std::filesystem::path document;  // the destination's .klm, scrambled, among its include files
  std::filesystem::path cache;     // synthesised pieces, kept between builds
  int parallel = 2;                // synthesiser processes at a time
};

struct BuildVoicesReport {
  int synthesised = 0;  // pieces the synthesisers had to say (the others came from the cache)
  int stretches = 0;    // stretches written
  int stretchesChecked = 0;
};

// Builds the five voice files beside the document, rewrites the files holding phrasebook
// lines with their son attributes, then checks every stretch as validate does. False with
// the problems in error.
bool BuildVoices(const BuildVoicesOptions& options, BuildVoicesReport* report, std::string* error);

// arguments: what follows "build-voices" on the command line. Returns the exit status.
int RunBuildVoicesCommand(const std::vector<std::string>& arguments);
