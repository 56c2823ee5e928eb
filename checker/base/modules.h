// The start and end of the checker's modules: explicit initialisations in a fixed order and
// finalisations in the reverse order, never static constructors.
#pragma once

namespace checker::base {

/// Stores the command line, then runs every module initialisation in order. The library
/// environment's may end the run (Halt(1)) before the banner.
void InitModules(int argc, const char* const* argv);
/// Runs the finalisations of the modules initialised so far, in reverse order, once. Halt
/// calls it after the exit chain through FinalizationHook, which InitModules installs; safe
/// when InitModules never ran.
void DoneModules();

}  // namespace checker::base
