#include "ui/message_sink.h"

#include <QApplication>
#include <QMessageBox>

#include "session/app_title.h"

namespace karvon {

namespace {

void ShowBox(QMessageBox::Icon icon, const QString& text) {
    QMessageBox box(icon, QString::fromLatin1(ApplicationTitle), text, QMessageBox::Ok, QApplication::activeWindow());
    // Texts such as "fbus < 1Mhz" must never be taken for markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace

void TMessageBoxSink::ShowMessage(const QString& text) { ShowBox(QMessageBox::NoIcon, text); }

void TMessageBoxSink::ShowError(const QString& text) { ShowBox(QMessageBox::Critical, text); }

}  // namespace karvon
