#pragma once

#include "core/Prompter.h"

// Shows messages, questions and input boxes as Qt dialogs.
class WidgetPrompter : public Prompter
{
public:
    void info(const QString &text, const QString &caption = QString()) override;
    Answer ask(const QString &text, bool withCancel = false, const QString &caption = QString()) override;
    Answer askDefaultNo(const QString &text, const QString &caption = QString()) override;
    std::optional<QString> input(const QString &caption, const QString &prompt, const QString &defaultValue) override;
    // A small window with the text, painted at once; an empty text closes it.
    void progress(const QString &text) override;
    ~WidgetPrompter() override;

private:
    class QLabel *m_progress = nullptr;
};
