// Compiles the tests' shared precompiled header; holds nothing of its own.
