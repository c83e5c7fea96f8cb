#include "WidgetPrompter.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace {
QString titleOr(const QString &caption)
{
    return caption.isEmpty() ? QApplication::applicationDisplayName() : caption;
}
} // namespace

void WidgetPrompter::info(const QString &text, const QString &caption)
{
    QMessageBox::information(QApplication::activeWindow(), titleOr(caption), text);
}

Prompter::Answer WidgetPrompter::ask(const QString &text, bool withCancel, const QString &caption)
{
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (withCancel)
        buttons |= QMessageBox::Cancel;
    const auto r = QMessageBox::question(QApplication::activeWindow(), titleOr(caption), text, buttons);
    if (r == QMessageBox::Yes)
        return Answer::Yes;
    if (r == QMessageBox::No)
        return Answer::No;
    return Answer::Cancel;
}

std::optional<QString> WidgetPrompter::input(const QString &caption, const QString &prompt, const QString &defaultValue)
{
    bool ok = false;
    const QString value = QInputDialog::getText(QApplication::activeWindow(), titleOr(caption), prompt,
                                                QLineEdit::Normal, defaultValue, &ok);
    if (!ok)
        return std::nullopt;
    return value;
}
