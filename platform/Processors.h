#pragma once
// How many processors this process may run on: those of its affinity set, at least 1.
namespace korvane {

unsigned AvailableProcessors();

}  // namespace korvane
