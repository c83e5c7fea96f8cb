#pragma once

#include <QObject>
#include <functional>

class DocumentLinesModel;
class DocumentWindowFrame;
class QComboBox;
class QLineEdit;
class QTableView;
class QWidget;
class SalesDocumentSession;

// The two pages the sales-document window opens from the customer code: the customer search
// (code or name) and the quick adding of a customer. Both hand the chosen code back.
class SalesCustomerPages : public QObject
{
    Q_OBJECT
public:
    // `use` takes the chosen code (the window is back on its main page); `back` is called when
    // a page is left without a customer.
    SalesCustomerPages(DocumentWindowFrame &frame, SalesDocumentSession &session,
                       std::function<void(const QString &code)> use, std::function<void()> back);

    void openSearch();
    void openQuickAdd();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildSearch();
    void buildQuickAdd();
    void refillSearch();
    void searchUse();
    void quickAddSave();

    DocumentWindowFrame &m_frame;
    SalesDocumentSession &m_session;
    std::function<void(const QString &)> m_use;
    std::function<void()> m_back;

    QWidget *m_customerPage{}, *m_quickAddPage{};
    QLineEdit *m_searchText{};
    QComboBox *m_searchBy{};
    QTableView *m_list{};
    DocumentLinesModel *m_model{};
    QLineEdit *m_qaCode{}, *m_qaName{}, *m_qaCard{}, *m_qaBirth{}, *m_qaAdd1{}, *m_qaAdd2{}, *m_qaProvince{},
        *m_qaZip{}, *m_qaTel{}, *m_qaFax{}, *m_qaGrade{};
    QComboBox *m_qaTerm{};
};
