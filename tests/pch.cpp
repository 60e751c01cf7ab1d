// Compiles the test programs' precompiled header once for all of them.
