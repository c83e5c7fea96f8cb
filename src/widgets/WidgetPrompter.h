#pragma once

#include "core/Prompter.h"

// Shows messages, questions and input boxes as Qt dialogs.
class WidgetPrompter : public Prompter
{
public:
    void info(const QString &text, const QString &caption = QString()) override;
    Answer ask(const QString &text, bool withCancel = false, const QString &caption = QString()) override;
    std::optional<QString> input(const QString &caption, const QString &prompt, const QString &defaultValue) override;
};
