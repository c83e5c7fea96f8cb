#pragma once

#include "stock/ReceiptSession.h"
#include "widgets/DocumentWindowFrame.h"

#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SearchPanel;
class StockInLinePanel;

// The stock-in window (form `instock`) in kind 3 (purchase under flat-rate tax) or kind 4
// (purchase with VAT), on the document-window frame. Fields are bound to ReceiptSession, which
// decides everything; the window shows its outcomes.
class StockInWindow : public DocumentWindowFrame
{
    Q_OBJECT
public:
    // kind 0: from AppContext::documentMode and the shop's VAT setting.
    explicit StockInWindow(QWidget *parent = nullptr, int kind = 0);
    ~StockInWindow() override;

    ReceiptSession &session() const { return *m_session; }

    // How "Add Bill" and the "ค้น" buttons choose a supplier or a salesperson (`which` is
    // "supplier" or "salesperson"): the row handed over, or nothing. The program installs the
    // registers in their choosing mode; without a chooser nothing is chosen.
    using Chooser = std::function<std::optional<QVariantMap>(QWidget *parent, const QString &which)>;
    static void setChooser(Chooser chooser);

    QLineEdit *field(const QString &objectName) const;
    QComboBox *termBox() const { return m_term; }

protected:
    QStringList documentNumbers() override;
    void showDocument(const QString &number) override;
    QString currentNumber() const override { return m_number; }
    bool newDocument() override;
    bool editDocument() override;
    bool saveDocument() override;
    void cancelDocument() override;
    bool deleteDocument() override;
    bool newLine() override;
    bool editLine(int row) override;
    void deleteLine(int row) override;
    bool acceptLine() override;
    void lineClosed() override;
    QStringList searchChoices() const override;
    QList<DocumentLinesModel::Column> searchColumns() const override;
    QString searchNumberKey() const override { return QStringLiteral("inv_no"); }
    QList<QVariantMap> searchDocuments(int choice, const QString &text, bool all) override;
    void updateWidgets() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildHeader();
    void buildLinePanel();
    void buildTotals();
    void buildSupplierPages();
    void clearHeader();
    void fillSupplier(const ReceiptSupplier &s, bool clearReference);
    void clearSupplier();
    void supplierEntered();
    void chooseSalesperson();
    void recomputeDue();
    void reloadLines(int select = -1);
    void showTotals(const ReceiptDocumentTotals &t);
    void print();
    void quickAddSave();

    std::unique_ptr<ReceiptSession> m_session;
    QString m_number;
    QString m_time;
    bool m_hintAfterSave = false;

    // header
    QLineEdit *m_supplier = nullptr;
    QPushButton *m_supplierSearch = nullptr;
    QLineEdit *m_supplierName = nullptr;
    QLineEdit *m_add1 = nullptr;
    QLineEdit *m_add2 = nullptr;
    QLineEdit *m_zip = nullptr;
    QLineEdit *m_tel = nullptr;
    QLineEdit *m_fax = nullptr;
    QLineEdit *m_attn = nullptr;
    QLineEdit *m_card = nullptr;
    QLineEdit *m_numberEdit = nullptr;
    QLineEdit *m_date = nullptr;
    QComboBox *m_term = nullptr;
    QLineEdit *m_due = nullptr;
    QLineEdit *m_reference = nullptr;
    QLineEdit *m_sales = nullptr;
    QPushButton *m_salesSearch = nullptr;
    QLineEdit *m_billDiscount = nullptr;
    QLabel *m_hint = nullptr;

    StockInLinePanel *m_linePanel = nullptr;

    // totals
    QLabel *m_total = nullptr;
    QLabel *m_taxCaption = nullptr;
    QLabel *m_tax = nullptr;
    QLabel *m_sumTotal = nullptr;
    QLabel *m_bigTotal = nullptr;

    // supplier pages
    QWidget *m_searchPage = nullptr;
    SearchPanel *m_searchPanel = nullptr;
    QWidget *m_addPage = nullptr;
    QList<QLineEdit *> m_addFields;
    QComboBox *m_addTerm = nullptr;
};
