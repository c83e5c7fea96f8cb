#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// Shown when the path files or the database are missing: explains it and creates the
// delivered database (administrator name, password twice, screen language).
class FirstStartDialog : public QDialog
{
    Q_OBJECT
public:
    explicit FirstStartDialog(const QString &reason, QWidget *parent = nullptr);

    // Creates the database under the current root; on failure shows why and stays open.
    void accept() override;

    QLineEdit *adminField() const { return m_admin; }
    QLineEdit *passwordField() const { return m_password; }
    QLineEdit *repeatField() const { return m_repeat; }
    QComboBox *languageBox() const { return m_language; }
    QCheckBox *demoBox() const { return m_demo; }
    QString lastError() const { return m_error; }

private:
    QLineEdit *m_admin;
    QLineEdit *m_password;
    QLineEdit *m_repeat;
    QComboBox *m_language;
    QCheckBox *m_demo;
    QLabel *m_status;
    QString m_error;
};
