#pragma once

#include <QString>

namespace karvon {

// Where the window's messages go. Both kinds are modal: the caller waits
// until the user has closed the box.
class TMessageSink {
public:
    virtual ~TMessageSink() = default;
    virtual void ShowMessage(const QString& text) = 0;  // no icon, one OK button
    virtual void ShowError(const QString& text) = 0;    // error icon, one OK button
};

// The real boxes, captioned with the application title.
class TMessageBoxSink final : public TMessageSink {
public:
    void ShowMessage(const QString& text) override;
    void ShowError(const QString& text) override;
};

}  // namespace karvon
