#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// Every message box, question and input box of the program goes through the installed
// Prompter. The program installs one that shows Qt dialogs; tests install ScriptedPrompter.
class Prompter
{
public:
    enum class Answer { Yes, No, Cancel };

    virtual ~Prompter() = default;

    // An information message with an OK button.
    virtual void info(const QString &text, const QString &caption = QString()) = 0;
    // A question answered Yes or No (or Cancel when withCancel is true).
    virtual Answer ask(const QString &text, bool withCancel = false, const QString &caption = QString()) = 0;
    // A Yes/No question whose default button is No, for questions before something that
    // cannot be undone: Enter alone answers No.
    virtual Answer askDefaultNo(const QString &text, const QString &caption = QString())
    {
        return ask(text, false, caption);
    }
    // An input box; no value when the user cancels.
    virtual std::optional<QString> input(const QString &caption, const QString &prompt,
                                         const QString &defaultValue) = 0;
    // A note shown while a long piece of work runs; it asks nothing and does not wait. An empty
    // text takes the note away.
    virtual void progress(const QString &text) { (void)text; }

    // The process-wide prompter. Without an installed one, messages are written to stderr and
    // questions are answered No (input boxes are cancelled).
    static Prompter &instance();
    // Installs p (not owned); nullptr restores the fallback.
    static void install(Prompter *p);
};

// A prompter that answers from queues and records what was shown; used by tests and by
// non-interactive tools.
class ScriptedPrompter : public Prompter
{
public:
    struct Shown
    {
        enum Kind { Info, Ask, Input } kind;
        QString text;
        QString caption;
        bool defaultNo = false; // asked with No as the default button
    };

    void info(const QString &text, const QString &caption = QString()) override;
    Answer ask(const QString &text, bool withCancel = false, const QString &caption = QString()) override;
    Answer askDefaultNo(const QString &text, const QString &caption = QString()) override;
    std::optional<QString> input(const QString &caption, const QString &prompt, const QString &defaultValue) override;
    void progress(const QString &text) override { progressTexts << text; }

    // Progress notes in the order given (an empty text took the note away).
    QStringList progressTexts;

    // Answers given to the next ask() calls, in order; No when the queue is empty.
    QList<Answer> answers;
    // Values given to the next input() calls; std::nullopt means Cancel; the default value is
    // taken when the queue is empty.
    QList<std::optional<QString>> inputs;

    QList<Shown> shown;
    QStringList texts() const;
    bool saw(const QString &text) const { return texts().contains(text); }
    void clear() { shown.clear(); }
};

// Installs a prompter for the lifetime of the guard, then restores the previous one.
class PrompterGuard
{
public:
    explicit PrompterGuard(Prompter *p);
    ~PrompterGuard();
    PrompterGuard(const PrompterGuard &) = delete;
    PrompterGuard &operator=(const PrompterGuard &) = delete;

private:
    Prompter *m_previous;
};
