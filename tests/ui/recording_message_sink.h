#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "ui/message_sink.h"

// Keeps what would have been shown, in order, instead of opening boxes.
class TRecordingMessageSink final : public karvon::TMessageSink {
public:
    void ShowMessage(const QString& text) override {
        Messages.append(text);
        if (WhileShown)
            WhileShown(text);
    }
    void ShowError(const QString& text) override { Errors.append(text); }

    QStringList Messages;
    QStringList Errors;
    // Runs while a message "is open", to look at the window at that moment.
    std::function<void(const QString&)> WhileShown;
};
