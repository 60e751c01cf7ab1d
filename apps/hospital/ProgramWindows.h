#pragma once

// Makes every window the program's menu, toolbar and start-up can open known to the main
// window's dispatcher: each subsystem registers its own. The program calls it at start-up; the
// test that opens every window calls the same, so a window that lands is held to it at once.
void registerProgramWindows();
