/*
 * Builds the numeric keypad dialog, feeds each digit, point and backspace into a VirtualKeyboard
 * that holds the typed text, and mirrors its display() into a large label after every change.
 * On-screen buttons and physical keys call the same private methods, so both paths change the same
 * state. Enter and the quantity key record a Result and accept; Escape records Closed and rejects.
 * ask() runs the dialog modally and reads the result and the typed text back once it has closed.
 */
#include "VirtualKeyboardDialog.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

VirtualKeyboardDialog::VirtualKeyboardDialog(KeypadTarget target, const QString &language, QWidget *parent)
    : QDialog(parent)
    , m_target(target)
{
    setObjectName(QStringLiteral("v_keyboard"));
    setWindowTitle(VirtualKeyboard::title(target, language));
    auto *root = new QVBoxLayout(this);
    m_display = new QLabel(this);
    m_display->setObjectName(QStringLiteral("lblDisplay"));
    m_display->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_display->setFrameShape(QFrame::Panel);
    m_display->setFrameShadow(QFrame::Sunken);
    m_display->setMinimumHeight(56);
    QFont big = m_display->font();
    big.setPointSize(24);
    big.setBold(true);
    m_display->setFont(big);
    root->addWidget(m_display);

    auto *grid = new QGridLayout;
    // Creates one key with the shared look and registers it by object name for key() to find;
    // focus and auto-default are off so no button captures Return, and physical keys reach
    // keyPressEvent.
    auto add = [this, grid, big](const QString &name, const QString &text, int row, int column, int columnSpan = 1) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumSize(72, 60);
        QFont f = big;
        f.setPointSize(18);
        b->setFont(f);
        grid->addWidget(b, row, column, 1, columnSpan);
        m_buttons.insert(name, b);
        return b;
    };
    const char *digits = "789456123";
    // The nine digits fill rows 0 to 2 row by row: index 4 ("5") lands at row 4 / 3 = 1, column 4
    // % 3 = 1, giving the 7-8-9, 4-5-6, 1-2-3 layout.
    for (int i = 0; i < 9; ++i) {
        const QChar d = QLatin1Char(digits[i]);
        connect(add(QStringLiteral("key_%1").arg(d), QString(d), i / 3, i % 3), &QPushButton::clicked, this,
                [this, d] { press(d); });
    }
    connect(add(QStringLiteral("key_0"), QStringLiteral("0"), 3, 0), &QPushButton::clicked, this,
            [this] { press(QLatin1Char('0')); });
    connect(add(QStringLiteral("key_dot"), QStringLiteral("."), 3, 1), &QPushButton::clicked, this,
            [this] { press(QLatin1Char('.')); });
    connect(add(QStringLiteral("key_back"), QStringLiteral("←"), 3, 2), &QPushButton::clicked, this,
            &VirtualKeyboardDialog::backspace);
    connect(add(QStringLiteral("key_qty"), QStringLiteral("×  Qty"), 0, 3), &QPushButton::clicked, this,
            &VirtualKeyboardDialog::switchToQuantity);
    QPushButton *enterKey = add(QStringLiteral("key_enter"), QStringLiteral("Enter"), 1, 3);
    // Re-adding Enter with a row span of 3 stretches it over rows 1 to 3 of column 3, under the
    // quantity key; the expanding size policy lets it fill that height.
    grid->addWidget(enterKey, 1, 3, 3, 1);
    enterKey->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    connect(enterKey, &QPushButton::clicked, this, &VirtualKeyboardDialog::enter);
    root->addLayout(grid);

    auto *hint = new QLabel(VirtualKeyboard::hint(language), this);
    hint->setObjectName(QStringLiteral("lblHint"));
    root->addWidget(hint);
    // Shows the initial display() before any key is pressed.
    refresh();
}

QString VirtualKeyboardDialog::displayText() const
{
    return m_display->text();
}

void VirtualKeyboardDialog::press(QChar key)
{
    m_keys.press(key);
    refresh();
}

void VirtualKeyboardDialog::backspace()
{
    m_keys.backspace();
    refresh();
}

void VirtualKeyboardDialog::enter()
{
    m_result = Result::Entered;
    accept();
}

void VirtualKeyboardDialog::switchToQuantity()
{
    m_result = Result::SwitchToQuantity;
    accept();
}

void VirtualKeyboardDialog::refresh()
{
    m_display->setText(m_keys.display());
}

void VirtualKeyboardDialog::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        enter();
        return;
    case Qt::Key_Backspace:
        backspace();
        return;
    case Qt::Key_Escape:
        // Closed is set before reject() so ask() reports a plain close.
        m_result = Result::Closed;
        reject();
        return;
    case Qt::Key_Asterisk:
        switchToQuantity();
        return;
    default:
        break;
    }
    const QString text = event->text();
    // Only a single typed digit or point becomes a key press; other keys go to QDialog's default
    // handling.
    if (text.size() == 1 && (text.at(0).isDigit() || text.at(0) == QLatin1Char('.'))) {
        press(text.at(0));
        return;
    }
    QDialog::keyPressEvent(event);
}

VirtualKeyboardDialog::Result VirtualKeyboardDialog::ask(KeypadTarget target, const QString &language, QWidget *parent,
                                                         QString *typed)
{
    VirtualKeyboardDialog dialog(target, language, parent);
    dialog.exec();
    // typed is read after exec() returns, so it holds what was on the keypad when it closed, also
    // after Escape; a null pointer skips it.
    if (typed)
        *typed = dialog.typed();
    return dialog.result();
}
