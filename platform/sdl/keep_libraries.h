// The GL driver is a library loaded at run time and unloaded again when the display closes.
// What it allocated and never freed then shows in a sanitizer's leak report at exit as coming
// from an unknown module, where no suppression can name it. Keeping every library loaded so far
// in memory until the process ends lets the report name the driver's libraries.
#pragma once

namespace korvane {

// Marks every library loaded so far as never to be unloaded.
void keep_loaded_libraries();

}  // namespace korvane
