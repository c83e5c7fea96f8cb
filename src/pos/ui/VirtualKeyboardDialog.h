#pragma once

#include "pos/VirtualKeyboard.h"

#include <QDialog>
#include <QHash>

class QLabel;
class QPushButton;

// The on-screen keypad `v_keyboard`: keys 0 ... 9 and ".", backspace, Enter, a key that switches
// to quantity entry, and Esc to close. The physical keys do the same.
class VirtualKeyboardDialog : public QDialog
{
    Q_OBJECT
public:
    enum class Result { Closed, Entered, SwitchToQuantity };

    VirtualKeyboardDialog(KeypadTarget target, const QString &language, QWidget *parent = nullptr);

    KeypadTarget target() const { return m_target; }
    Result result() const { return m_result; }
    // The typed text (empty when nothing was typed).
    QString typed() const { return m_keys.typed(); }
    QString displayText() const;
    QPushButton *key(const QString &name) const { return m_buttons.value(name); }

    // Opens the keypad modally and gives what became of it.
    static Result ask(KeypadTarget target, const QString &language, QWidget *parent, QString *typed);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void press(QChar key);
    void backspace();
    void enter();
    void switchToQuantity();
    void refresh();

    KeypadTarget m_target;
    VirtualKeyboard m_keys;
    Result m_result = Result::Closed;
    QLabel *m_display;
    QHash<QString, QPushButton *> m_buttons;
};
