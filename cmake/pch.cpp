// The donor of the precompiled headers (cmake/ZorbelTargets.cmake): a source with nothing of its own.
