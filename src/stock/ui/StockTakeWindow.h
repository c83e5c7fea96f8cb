#pragma once

#include "stock/StockTake.h"

#include <QWidget>
#include <memory>

class Database;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The stock-take window: begin a count or continue an open one, scan or type product codes
// with their counted quantities (each entry is saved at once), see the differences against the
// stock when the count began, and approve the count. Every rule is StockTake's; the window shows
// its outcome.
//
// Keys: Enter in the code finds the product and moves to the lot (lot products) or the
// quantity; Enter in the lot moves to the quantity; Enter in the quantity saves the entry and
// goes back to the code. F2 begins a new count, F9 approves, Esc closes.
class StockTakeWindow : public QWidget
{
    Q_OBJECT
public:
    explicit StockTakeWindow(QWidget *parent = nullptr);
    ~StockTakeWindow() override;

    QLineEdit *codeField() const { return m_code; }
    QLineEdit *quantityField() const { return m_qty; }
    QComboBox *lotBox() const { return m_lot; }
    QComboBox *countBox() const { return m_counts; }
    QTableWidget *grid() const { return m_grid; }
    QLabel *totalsLabel() const { return m_totals; }
    QString currentCount() const;

    // The actions behind the buttons and keys.
    bool beginCount();
    bool findCode();
    bool saveEntry();
    bool approve();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void build();
    void reloadCounts(const QString &select);
    void showCount();
    void clearEntry();
    void tell(const QString &text) const;

    std::unique_ptr<Database> m_db;
    std::unique_ptr<StockTake> m_take;
    StockTake::Found m_found;

    QComboBox *m_counts{}, *m_lot{};
    QLineEdit *m_code{}, *m_qty{};
    QLabel *m_info{}, *m_product{}, *m_totals{};
    QTableWidget *m_grid{};
    QPushButton *m_new{}, *m_approve{}, *m_save{}, *m_close{};
};
