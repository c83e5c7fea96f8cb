#pragma once

#include "sales/CreditNoteSession.h"

#include <QWidget>
#include <memory>
#include <optional>

class AuthorityPanel;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The credit-note window: the original sales document or counter bill by its number or by a
// search, the quantities coming back per product and lot or a price reduction, the reason, and
// save. Every check is CreditNoteSession's; the window shows its outcome.
//
// Keys: Enter in the number loads the original and moves to the quantity of its first line;
// Enter in the quantity puts it on the selected line and moves to the next one (Up and Down
// choose the line); F3 goes to the search; Ctrl+R to the price reduction; Ctrl+S saves; F6
// prints the credit note just saved; F8 deletes a credit note (the one just saved, or the
// newest of the original shown, or any number typed), with the editing authority and after a
// confirmation; Esc closes.
class CreditNoteWindow : public QWidget
{
    Q_OBJECT
public:
    explicit CreditNoteWindow(QWidget *parent = nullptr);
    ~CreditNoteWindow() override;

    QLineEdit *field(const QString &objectName) const;
    QTableWidget *linesGrid() const { return m_lines; }
    QTableWidget *foundGrid() const { return m_found; }
    QComboBox *reasonBox() const { return m_reason; }
    const std::optional<CreditOriginal> &original() const { return m_original; }
    QString savedNumber() const { return m_saved; }
    AuthorityPanel *authorityPanel() const { return m_authority; }

    // Reasons offered in the list (screen language).
    static QStringList reasons();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void build();
    void loadOriginal(const QString &number);
    void showOriginal();
    void search();
    void useFound();
    void quantityEntered();
    void selectLine(int row);
    bool save();
    void print();
    void deleteNote();
    void deleteConfirmed(const QString &number);
    void clearChoice();
    void tell(const QString &text) const;

    std::unique_ptr<Database> m_db;
    std::unique_ptr<CreditNoteSession> m_session;
    std::optional<CreditOriginal> m_original;
    QList<Money> m_back; // per line of m_original
    QString m_saved;

    QLineEdit *m_number{}, *m_searchText{}, *m_qty{}, *m_reduction{};
    QLabel *m_info{}, *m_values{};
    QTableWidget *m_found{}, *m_lines{};
    QComboBox *m_reason{};
    QPushButton *m_save{}, *m_print{}, *m_delete{}, *m_close{};
    AuthorityPanel *m_authority{};
    QString m_pendingDelete; // the number to delete once the authority is granted
};
