#pragma once

#include <string>

// The shortest text that reads back as the number, for messages that
// quote a value as given.
std::string exact_text(double value);
