// Compiles the libraries' precompiled header once for all of them.
