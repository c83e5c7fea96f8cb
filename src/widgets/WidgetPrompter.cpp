/*
 * Implements the Prompter calls as modal Qt message and input boxes parented to the active window.
 * Each box is titled with the caption, or with the application's display name when the caption is
 * empty. Qt's button results are mapped back onto Prompter::Answer. progress() keeps one frameless
 * label window: it is created for the first text, reused for later texts, and deleted on an empty
 * text or on destruction.
 */
#include "WidgetPrompter.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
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
    // Any result other than Yes or No, including Cancel, becomes Cancel.
    return Answer::Cancel;
}

Prompter::Answer WidgetPrompter::askDefaultNo(const QString &text, const QString &caption)
{
    // No is the default button, so Enter answers No.
    const auto r = QMessageBox::question(QApplication::activeWindow(), titleOr(caption), text,
                                         QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    return r == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

std::optional<QString> WidgetPrompter::input(const QString &caption, const QString &prompt, const QString &defaultValue)
{
    bool ok = false;
    const QString value = QInputDialog::getText(QApplication::activeWindow(), titleOr(caption), prompt,
                                                QLineEdit::Normal, defaultValue, &ok);
    // ok is false when the box is cancelled, which gives nullopt; an accepted empty text still
    // comes back as an empty string.
    if (!ok)
        return std::nullopt;
    return value;
}

void WidgetPrompter::progress(const QString &text)
{
    if (text.isEmpty()) {
        delete m_progress;
        m_progress = nullptr;
        return;
    }
    if (!m_progress) {
        m_progress = new QLabel;
        m_progress->setWindowFlags(Qt::SplashScreen | Qt::WindowStaysOnTopHint);
        m_progress->setAlignment(Qt::AlignCenter);
        m_progress->setMargin(24);
        m_progress->setFrameShape(QFrame::Box);
    }
    m_progress->setText(text);
    m_progress->adjustSize();
    m_progress->show();
    m_progress->raise();
    // Painted now: the work that follows keeps the event loop busy.
    m_progress->repaint();
    // User input is left queued, so clicks and keys cannot start actions while the work runs.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

WidgetPrompter::~WidgetPrompter()
{
    delete m_progress;
}
