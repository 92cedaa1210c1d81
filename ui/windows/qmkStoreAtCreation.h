// Whether a data manager's window loads its store (the pipe, fitting or fluid database) when it
// is made. The program's start loads every store before the main window's first show and makes
// the windows after it: loading again then would read every file twice, and put right twice
// what it found damaged.
#pragma once

enum class TStoreAtCreation {
    Load,   // the window loads its store (a window made on its own, as in tests)
    Loaded, // the store was loaded just before: the window shows it as it is
};
