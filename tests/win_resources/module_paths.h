// The resource modules under test, named on the test program's command line.
#pragma once

#include <string>
#include <vector>

// File names as given (e.g. "cfgpage-en.dll").
const std::vector<std::string> &moduleNames();

// The full path of a module: a bare file name is looked up beside the test
// program, where the tree puts its programs and modules together.
std::string modulePath(const std::string &name);
