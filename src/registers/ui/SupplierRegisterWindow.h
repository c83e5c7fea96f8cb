#pragma once

#include "registers/SupplierRegister.h"
#include "widgets/RegisterWindow.h"

#include <QHash>
#include <memory>
#include <optional>

class ContactFieldsWidget;
class QComboBox;
class QLabel;
class QLineEdit;

// The supplier register (table `supply`). Opened from the menu for maintenance, or by the
// stock-in window in choosing mode, when it hands the current supplier over as it closes
// (with CRE_POS, the position of its credit term in the credit list).
class SupplierRegisterWindow : public RegisterWindow
{
    Q_OBJECT
public:
    explicit SupplierRegisterWindow(QWidget *parent = nullptr);
    ~SupplierRegisterWindow() override;

    // Opens the register modally in choosing mode; the chosen supplier row, or none.
    static std::optional<QVariantMap> choose(QWidget *parent = nullptr);

    SupplierEntry entry() const;
    SupplierRegister &logic() { return *m_logic; }
    QLineEdit *codeEdit() const { return m_code; }
    QComboBox *creditBox() const { return m_credit; }
    QLineEdit *discountEdit() const { return m_disc; }

public slots:
    void addSupplier();
    void editSupplier();
    void saveSupplier();
    void deleteSupplier();
    void cancelEdit();

protected:
    void showRow(const QVariantMap &row) override;
    bool fieldLeft(QWidget *field) override;
    void choosingFlagChanged() override;
    QVariantMap handOverRow() const override;

private:
    void buildPage();
    void applyLanguage();
    void setEntry(const SupplierEntry &e);

    std::unique_ptr<SupplierRegister> m_logic;
    QString m_keyBefore;
    QString m_language;

    QWidget *m_page = nullptr;
    ContactFieldsWidget *m_contact = nullptr;
    QLineEdit *m_code = nullptr;
    QComboBox *m_credit = nullptr;
    QLineEdit *m_disc = nullptr;
    QLineEdit *m_group = nullptr;
};
