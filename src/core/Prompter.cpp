/*
 * Routes every dialog through one process-wide Prompter pointer: instance() returns the installed
 * object, or a file-local StderrPrompter when none is set, and install() and PrompterGuard change
 * that pointer. ScriptedPrompter answers from its queues and appends each prompt to `shown`, which
 * gives tests a record to check.
 */
#include "Prompter.h"

#include <cstdio>

namespace {

class StderrPrompter : public Prompter
{
public:
    void info(const QString &text, const QString &caption) override
    {
        // With an empty caption the text is printed alone; otherwise it is printed as "caption:
        // text" on one line.
        std::fprintf(stderr, "%s%s\n", caption.isEmpty() ? "" : qPrintable(caption + ": "), qPrintable(text));
    }
    Answer ask(const QString &text, bool, const QString &caption) override
    {
        info(text, caption);
        // Every question gets No. askDefaultNo is not overridden, so it reaches this ask() through
        // the base class and also gets No.
        return Answer::No;
    }
    std::optional<QString> input(const QString &, const QString &, const QString &) override { return std::nullopt; }
};

StderrPrompter g_fallback;
Prompter *g_current = nullptr;

} // namespace

Prompter &Prompter::instance()
{
    return g_current ? *g_current : static_cast<Prompter &>(g_fallback);
}

void Prompter::install(Prompter *p)
{
    g_current = p;
}

void ScriptedPrompter::info(const QString &text, const QString &caption)
{
    shown.append({Shown::Info, text, caption});
}

Prompter::Answer ScriptedPrompter::ask(const QString &text, bool, const QString &caption)
{
    shown.append({Shown::Ask, text, caption});
    // withCancel is ignored. An empty queue gives No, the same answer as the stderr fallback.
    return answers.isEmpty() ? Answer::No : answers.takeFirst();
}

Prompter::Answer ScriptedPrompter::askDefaultNo(const QString &text, const QString &caption)
{
    shown.append({Shown::Ask, text, caption, true});
    return answers.isEmpty() ? Answer::No : answers.takeFirst();
}

std::optional<QString> ScriptedPrompter::input(const QString &caption, const QString &prompt,
                                               const QString &defaultValue)
{
    // The prompt, not the caption, is recorded as the text that texts() and saw() search.
    shown.append({Shown::Input, prompt, caption});
    if (inputs.isEmpty())
        return defaultValue;
    return inputs.takeFirst();
}

QStringList ScriptedPrompter::texts() const
{
    QStringList out;
    for (const auto &s : shown)
        out << s.text;
    return out;
}

// The previous pointer is saved as is, so nested guards must end in reverse order to restore each
// one. An install() made while the guard lives is overwritten when the guard ends.
PrompterGuard::PrompterGuard(Prompter *p)
    : m_previous(g_current)
{
    g_current = p;
}

PrompterGuard::~PrompterGuard()
{
    g_current = m_previous;
}
