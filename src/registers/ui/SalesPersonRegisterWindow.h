#pragma once

#include "registers/SalesPersonRegister.h"
#include "widgets/RegisterWindow.h"

#include <QHash>
#include <memory>
#include <optional>

class ContactFieldsWidget;
class QLabel;
class QLineEdit;

// The salesperson register (table `sale`). Opened from the menu for maintenance (flag "0"), or
// in choosing mode by the stock-in window (flag "1") or the sales-document window (flag "2");
// it hands the current salesperson over as it closes.
class SalesPersonRegisterWindow : public RegisterWindow
{
    Q_OBJECT
public:
    explicit SalesPersonRegisterWindow(QWidget *parent = nullptr);
    ~SalesPersonRegisterWindow() override;

    // Opens the register modally in choosing mode with flag "1" or "2"; the chosen row, or none.
    static std::optional<QVariantMap> choose(const QString &flag, QWidget *parent = nullptr);

    SalesPersonEntry entry() const;
    SalesPersonRegister &logic() { return *m_logic; }
    QLineEdit *codeEdit() const { return m_code; }

public slots:
    void addPerson();
    void editPerson();
    void savePerson();
    void deletePerson();
    void cancelEdit();

protected:
    void showRow(const QVariantMap &row) override;
    bool fieldLeft(QWidget *field) override;
    void choosingFlagChanged() override;

private:
    void buildPage();
    void applyLanguage();
    void setEntry(const SalesPersonEntry &e);

    std::unique_ptr<SalesPersonRegister> m_logic;
    QString m_keyBefore;

    QWidget *m_page = nullptr;
    ContactFieldsWidget *m_contact = nullptr;
    QLineEdit *m_code = nullptr;
    QLineEdit *m_division = nullptr;
    QLineEdit *m_salary = nullptr;
    QLineEdit *m_commission = nullptr;
};
