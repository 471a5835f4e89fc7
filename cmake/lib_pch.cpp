// The target that builds the libraries' shared precompiled headers; it holds
// no code of its own.
