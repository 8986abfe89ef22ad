#pragma once

// The measured side: the real application object in this process, driven by
// keys as a user would press them, timed by what the current slot paints.
// Prints "name value" lines on stdout.

namespace bench {

enum class SessionKind {
    FirstImage,   // start, report when the remembered picture shows, end through the program's exit
    OpenImage,    // the same, started given another picture to open (argv[3]), as a file manager starts it
    Browse,       // also step through the folder in the ways the figures need
    StepThrough,  // step once through every entry, whatever the files hold, and report memory
};

int runSession(int argc, char **argv, SessionKind kind);

} // namespace bench
