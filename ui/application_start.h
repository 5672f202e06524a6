#pragma once

#include <memory>

class QApplication;

namespace karvon {

// The status with which the window ends when it has no display to open on.
inline constexpr int NoDisplayExitCode = 1;

// Constructs the QApplication. Where no window system can be reached (no
// display, as over SSH), Qt would abort with advice to reinstall; instead one
// line on standard error names the cause and the process ends with
// NoDisplayExitCode. Qt's messages during the start are held back until it has
// succeeded, so that a failed start writes that one line only.
std::unique_ptr<QApplication> StartApplication(int& argc, char** argv);

}  // namespace karvon
