#pragma once

#include <memory>

#include "app/command_line.h"

namespace vork {

class Engine;

/// An engine with the game's scenes registered and the store the options name, on the first
/// scene (or --scene). Null with a message on standard error when the scene is unknown.
std::unique_ptr<Engine> StartEngine(const Options& options);

/// `vork --headless --script …`: runs the script at the fixed frame time; the exit status.
int RunHeadless(const Options& options);
/// `vork`: the desktop window and its loop (a script given too runs inside it).
int RunDesktop(const Options& options);

}  // namespace vork
