#pragma once

class frmMain;

namespace Module1 {

// The one main window of the run.
extern frmMain *gMainForm;

// Starts the program: reads the main font, creates, loads and shows the main
// window. The program then runs on the event loop until the main window is
// closed.
frmMain *Main();

}  // namespace Module1
