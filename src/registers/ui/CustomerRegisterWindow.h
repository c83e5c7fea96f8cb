/*
 * Declares the customer register window. It exposes its main edits and buttons through accessors,
 * and the entry currently on screen through entry(). It owns its CustomerRegister logic object;
 * the widgets are created in buildPages and belong to the Qt parents they are given. The public
 * slots are what the toolbar and page buttons call, and the protected overrides are the hooks that
 * RegisterWindow invokes when showing rows, leaving fields, changing mode or returning from
 * search.
 */
#pragma once

#include "registers/CustomerRegister.h"
#include "widgets/RegisterWindow.h"

#include <memory>
#include <optional>

class ContactFieldsWidget;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The customer register: customers and members, their photographs, the member card and the
// address envelope. Opened from the menu for maintenance, or by the sales-document window in
// choosing mode (flag "1"), when it hands the current customer over as it closes.
class CustomerRegisterWindow : public RegisterWindow
{
    Q_OBJECT
public:
    explicit CustomerRegisterWindow(QWidget *parent = nullptr);
    ~CustomerRegisterWindow() override;

    // Opens the register modally in choosing mode; the chosen customer row, or none.
    static std::optional<QVariantMap> choose(QWidget *parent = nullptr);

    CustomerEntry entry() const;
    // Gives direct access to the owned register logic, which lives as long as the window.
    CustomerRegister &logic() { return *m_logic; }

    // These accessors return widgets created by buildPages; they are null until it has run.
    QLineEdit *codeEdit() const { return m_code; }
    QComboBox *creditBox() const { return m_credit; }
    QLineEdit *gradeEdit() const { return m_grade; }
    QPushButton *memberCardButton() const { return m_cardButton; }
    QPushButton *envelopeButton() const { return m_envelopeButton; }
    QPushButton *photoButton() const { return m_photoButton; }
    QLabel *photoName() const { return m_photoName; }

public slots:
    void addCustomer();
    void addCustomerAuto();
    void editCustomer();
    void saveCustomer();
    void deleteCustomer();
    void cancelEdit();
    void printMemberCard();
    void printEnvelope();
    void choosePhoto();
    void usePhoto();
    void leavePhotoPage();

protected:
    void showRow(const QVariantMap &row) override;
    bool fieldLeft(QWidget *field) override;
    void modeApplied() override;
    void choosingFlagChanged() override;
    void searchBack(const QString &code) override;

private:
    void buildPages();
    void applyLanguage();
    void setEntry(const CustomerEntry &e);
    void startAdd(const QString &code);
    void showPhoto(const QString &code);

    std::unique_ptr<CustomerRegister> m_logic;
    // The key of the row being edited, handed to startEdit and used when saving and when restoring
    // code "0".
    QString m_keyBefore;
    // The screen language read once at construction, used for credit terms, new entries and
    // saving.
    QString m_language;

    QWidget *m_page = nullptr;
    QWidget *m_photoPage = nullptr;
    ContactFieldsWidget *m_contact = nullptr;
    QLineEdit *m_code = nullptr;
    QLineEdit *m_card = nullptr;
    QLineEdit *m_attn = nullptr;
    QLineEdit *m_email = nullptr;
    QComboBox *m_credit = nullptr;
    QLineEdit *m_disc = nullptr;
    QLineEdit *m_grade = nullptr;
    QComboBox *m_gradeList = nullptr;
    QPlainTextEdit *m_favorite = nullptr;
    QLineEdit *m_start = nullptr;
    QLineEdit *m_expire = nullptr;

    QLabel *m_photo = nullptr;
    QLabel *m_photoName = nullptr;
    QLabel *m_gradeNote = nullptr;
    QPushButton *m_photoButton = nullptr;
    QPushButton *m_cardButton = nullptr;
    QPushButton *m_envelopeButton = nullptr;

    QLabel *m_photoPreview = nullptr;
    // The path picked on the photo page; it is empty when nothing was chosen, and usePhoto then
    // copies nothing.
    QString m_chosenPhoto;
    QPushButton *m_photoBack = nullptr;
    QPushButton *m_photoUse = nullptr;
};
