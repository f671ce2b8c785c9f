#pragma once
// What a command-line program needs to know about the console it writes to.
#include <cstddef>
#include <cstdio>

namespace korvane {

// Whether `stream` goes to a terminal (a console window on Windows) rather than a file or pipe.
bool IsTerminal(std::FILE* stream);

// The width of the terminal `stream` goes to, in characters; 0 when it cannot be told.
std::size_t TerminalColumns(std::FILE* stream);

// Makes the console show the program's UTF-8 output as text and obey the control sequences
// that redraw a line ("\x1b[K"): on Windows its code page is switched to UTF-8 and its
// virtual-terminal mode turned on; terminals elsewhere do both already.
void PrepareConsole();

}  // namespace korvane
