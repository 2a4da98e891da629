// The widget tests' precompiled headers are built with this library; it has
// no code of its own.
