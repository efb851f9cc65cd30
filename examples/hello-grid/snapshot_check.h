#pragma once
// Reads a snapshot back and checks that it shows the grid of the form.

#include <string>
#include <vector>

#include "hello_form.h"

namespace hello {

// What is wrong with the picture in File; empty when it shows the grid.
std::vector<std::string> CheckSnapshot(THelloForm& Form, const std::string& File);

} // namespace hello
