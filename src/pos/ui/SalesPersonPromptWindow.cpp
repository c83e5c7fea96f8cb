/*
 * Identifies a salesperson by user name in a modal dialog. The constructor opens its own Database
 * on the AppContext path and hands it to a SalesPersonPrompt, which does the lookup and counts the
 * failures. Enter in the name field, or the hidden OK button, runs submit. Submit then either
 * emits the chosen name and accepts, clears the field for another try, or rejects. identify wraps
 * the whole exchange: it runs exec and then reads found().
 */
#include "SalesPersonPromptWindow.h"

#include "core/AppContext.h"
#include "core/Database.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

SalesPersonPromptWindow::SalesPersonPromptWindow(QWidget *parent)
    : QDialog(parent)
    , m_db(std::make_unique<Database>(AppContext::instance().databasePath))
{
    setObjectName(QStringLiteral("password_pos"));
    setWindowTitle(QStringLiteral(" พนักงานขาย"));
    // The database is opened before the SalesPersonPrompt is built over it, so the prompt starts
    // with an open connection.
    m_db->open();
    m_prompt = std::make_unique<SalesPersonPrompt>(*m_db);

    auto *layout = new QVBoxLayout(this);
    auto *caption = new QLabel(QStringLiteral("User Name"), this);
    layout->addWidget(caption);
    m_userName = new QLineEdit(this);
    m_userName->setObjectName(QStringLiteral("edUserName"));
    m_userName->setMaxLength(16);
    layout->addWidget(m_userName);
    // The password field of the form is neither shown nor used.
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("edPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setEnabled(false);
    m_password->hide();
    m_hiddenButton = new QPushButton(QStringLiteral("OK"), this);
    m_hiddenButton->setObjectName(QStringLiteral("btnOk"));
    // The button is hidden and not auto-default, so Enter in the name field reaches submit only
    // through returnPressed.
    m_hiddenButton->setAutoDefault(false);
    m_hiddenButton->hide();
    setFixedWidth(260);

    connect(m_userName, &QLineEdit::returnPressed, this, &SalesPersonPromptWindow::submit);
    connect(m_hiddenButton, &QPushButton::clicked, this, &SalesPersonPromptWindow::submit);
}

SalesPersonPromptWindow::~SalesPersonPromptWindow() = default;

void SalesPersonPromptWindow::submit()
{
    switch (m_prompt->submit(m_userName->text())) {
    case SalesPersonPrompt::Result::Found:
        // The emitted name is read from AppContext::salesName, not taken from the typed text.
        emit salesPersonChosen(AppContext::instance().salesName);
        accept();
        break;
    case SalesPersonPrompt::Result::NotFound:
        m_userName->clear();
        m_userName->setFocus();
        break;
    case SalesPersonPrompt::Result::TooManyFailures:
        m_userName->clear();
        reject();
        break;
    }
}

bool SalesPersonPromptWindow::identify(QWidget *parent)
{
    SalesPersonPromptWindow w(parent);
    w.exec();
    // found() reads the prompt's state, so the answer is the same whether the dialog was accepted,
    // rejected or closed with Esc.
    return w.found();
}
