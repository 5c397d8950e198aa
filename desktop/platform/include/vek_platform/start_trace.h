#pragma once

#include <string>

// Where the start's time goes: named moments, in milliseconds since the
// process began, summed up in the log line of the first page shown.
namespace vek_platform::start_trace {

// Notes that the start reached `what` (a string literal); only the first note
// of a name counts. Main thread only.
void mark(const char* what);

// "main 40, gtk 95, ..." in the order noted.
std::string summary();

}  // namespace vek_platform::start_trace
