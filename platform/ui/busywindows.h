#pragma once
// The windows stay painted while a long statement runs: after half a second the wait cursor shows, and
// from then on the windows' paint, expose and resize events are handled between the engine's steps.
// Input waits until the statement ends, as it would have anyway; a close, focus or activation change that
// arrives meanwhile is held and delivered afterwards, so no handler runs a statement while the engine is
// inside one (the program's one thread holds the UI and the connection).
namespace kelb::ui {

// Installs the watcher for the lifetime of the application (once; later calls do nothing).
void KeepWindowsPaintedDuringLongQueries();

} // namespace kelb::ui
