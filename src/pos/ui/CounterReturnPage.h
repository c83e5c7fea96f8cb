#pragma once

#include "pos/CounterReturn.h"

#include <QDialog>
#include <functional>
#include <optional>

class Database;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The counter's return page: goods of a paid counter bill come back and their cash is paid out.
// The cashier scans or types the bill number (F3 lists the day's bills), chooses quantities per
// line (Enter puts the typed quantity on the chosen line and moves on, Up and Down choose the
// line, F5 takes everything that is left), picks or types the reason, and confirms with F10.
// The credit note is written by CounterReturn; then the drawer opens and the slip prints.
// Esc closes the page.
class CounterReturnPage : public QDialog
{
    Q_OBJECT
public:
    explicit CounterReturnPage(Database &db, QWidget *parent = nullptr);

    // What happens after a return is saved: the drawer opens and the slip prints (the counter's
    // own ways by default).
    void setAfterSave(std::function<void(const QString &creditNote)> after) { m_afterSave = std::move(after); }

    // The caption of the counter's return button, in the counter's language.
    static QString keyCaption(const QString &language);

    QString savedNumber() const { return m_saved; }
    QLineEdit *billBox() const { return m_bill; }
    QLineEdit *quantityBox() const { return m_qty; }
    QComboBox *reasonBox() const { return m_reason; }
    QTableWidget *linesGrid() const { return m_lines; }
    QTableWidget *dayGrid() const { return m_day; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void build();
    void loadBill(const QString &number);
    void showBill();
    void showDayBills();
    void useDayBill();
    void selectLine(int row);
    void quantityEntered();
    void takeAll();
    void confirm();
    void clearBill();
    void tell(const QString &text) const;

    Database &m_db;
    CounterReturn m_logic;
    std::optional<CreditOriginal> m_original;
    Money m_net; // what the bill's customer paid
    QList<Money> m_back;
    QString m_saved;
    std::function<void(const QString &)> m_afterSave;

    QLineEdit *m_bill = nullptr;
    QPushButton *m_dayButton = nullptr;
    QTableWidget *m_day = nullptr;
    QLabel *m_info = nullptr;
    QTableWidget *m_lines = nullptr;
    QLineEdit *m_qty = nullptr;
    QPushButton *m_allButton = nullptr;
    QComboBox *m_reason = nullptr;
    QLabel *m_refund = nullptr;
    QPushButton *m_confirm = nullptr;
    QPushButton *m_close = nullptr;
};
