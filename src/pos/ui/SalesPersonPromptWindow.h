#pragma once

#include "pos/SalesPersonPrompt.h"

#include <QDialog>
#include <memory>

class Database;
class QLineEdit;
class QPushButton;

// The counter salesperson window `password_pos`: one "User Name" field; Enter looks the name
// up. It closes when a user is found or after the third name that matches none.
class SalesPersonPromptWindow : public QDialog
{
    Q_OBJECT
public:
    explicit SalesPersonPromptWindow(QWidget *parent = nullptr);
    ~SalesPersonPromptWindow() override;

    // Found / not found, as the counter screens test it after the window closed.
    bool found() const { return m_prompt && m_prompt->found(); }
    int failures() const { return m_prompt ? m_prompt->failures() : 0; }

    // Shows the window modally and returns the found flag.
    static bool identify(QWidget *parent = nullptr);

signals:
    // A salesperson was identified; the detailed counter window shows the name.
    void salesPersonChosen(const QString &name);

public slots:
    void submit();

private:
    std::unique_ptr<Database> m_db;
    std::unique_ptr<SalesPersonPrompt> m_prompt;
    QLineEdit *m_userName = nullptr;
    QLineEdit *m_password = nullptr;
    QPushButton *m_hiddenButton = nullptr;
};
