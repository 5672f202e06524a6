#pragma once

class QApplication;

namespace karvon {

// Title, style, icon and decimal separator: what every window of the program relies on.
void ConfigureApplication(QApplication& application);

}  // namespace karvon
