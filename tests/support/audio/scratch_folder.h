// A folder of this test process's own, removed at exit: tests that CTest runs in parallel
// processes never share files.
#pragma once

#include <filesystem>

const std::filesystem::path& ScratchFolder();
