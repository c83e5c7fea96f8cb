#pragma once

#include "sales/SalesDocumentSession.h"
#include "widgets/DocumentWindowFrame.h"

#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SalesCustomerPages;
class SalesLinePanel;

// The back-office sales document window (form `mobile`) in kind 1 (delivery note, flat-rate
// tax) or kind 2 (tax invoice), built on the document-window frame. The window binds fields to
// SalesDocumentSession and shows its outcomes; nothing is decided here.
class SalesDocumentWindow : public DocumentWindowFrame
{
    Q_OBJECT
public:
    // kind 0: AppContext::documentMode.
    explicit SalesDocumentWindow(QWidget *parent = nullptr, int kind = 0);
    ~SalesDocumentWindow() override;

    SalesDocumentSession &session() const { return *m_session; }
    const SalesHeader &header() const { return m_header; }

    // How "Add Bill" chooses a customer and a salesperson: the registers in their choosing mode
    // normally; tests install their own. `which` is "customer" or "salesperson"; the row chosen
    // or nothing.
    using Chooser = std::function<std::optional<QVariantMap>(QWidget *parent, const QString &which)>;
    static void setChooser(Chooser chooser);
    // What "Add_Suit" opens: a placeholder until product sets exist; it gets the open
    // document's line sink.
    using SetPicker = std::function<void(QWidget *parent, SalesLineSink &sink)>;
    static void setSetPicker(SetPicker picker);

    // Fields (object names as well) for tests.
    QLineEdit *field(const QString &objectName) const;
    QComboBox *termBox() const { return m_term; }
    QComboBox *salespersonBox() const { return m_sales; }

protected:
    QStringList documentNumbers() override;
    void showDocument(const QString &number) override;
    QString currentNumber() const override { return m_header.invNo; }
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
    QString searchNumberKey() const override { return QStringLiteral("INV_NO"); }
    QList<QVariantMap> searchDocuments(int choice, const QString &text, bool all) override;
    void updateWidgets() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildHeader();
    void buildLinePanel();
    void buildTotals();
    void buildPrintButtons();
    void fillHeader();
    void fillCustomer();
    void showTotals();
    void readHeaderFields();
    void reloadLines(int select = -1);
    void customerEntered();
    void phoneEntered();
    void chooseCustomerRow(const QVariantMap &row);
    void termChanged();
    bool moneyFieldLeft(QLineEdit *field);
    void print(int printKind);
    void tell(const QString &text) const;
    void tellAll(const QStringList &texts) const;

    std::unique_ptr<SalesDocumentSession> m_session;
    int m_kind;
    SalesHeader m_header;
    QList<SalesLine> m_lines;
    // header
    QLineEdit *m_number{}, *m_date{}, *m_time{}, *m_custCode{}, *m_custName{}, *m_address{}, *m_province{}, *m_zip{},
        *m_tel{}, *m_fax{}, *m_attn{}, *m_card{}, *m_grade{}, *m_due{}, *m_ref{};
    QComboBox *m_term{}, *m_sales{};
    // totals
    QLineEdit *m_discount{}, *m_deposit{};
    QLabel *m_total{}, *m_vatCaption{}, *m_vat{}, *m_grand{}, *m_owing{}, *m_words{};
    SalesLinePanel *m_linePanel{};
    SalesCustomerPages *m_customerPages{};
    QList<QPushButton *> m_prints;
};
