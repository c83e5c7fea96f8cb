#pragma once

class MainWindow;

// The start-up of the program up to the main window: path files (or the first-start dialog),
// the two information messages, the database check and the settings reads. Returns the main
// window, or nullptr when the program must end (the reason has been shown).
namespace Bootstrap {
MainWindow *start();
}
