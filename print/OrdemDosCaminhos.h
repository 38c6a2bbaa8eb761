#pragma once

// The order in which documents are listed, the same in the program and on
// the page, on every system.

#include <string>

// Orders paths a component at a time, so that a folder's documents come
// before those of a sibling whose name merely starts the same way; the same
// order on every system. `separadores` are the characters that end a
// component ("/" on POSIX, "/\\" on Windows).
bool AntesNoCaminho(const std::string& a, const std::string& b, const char* separadores);
