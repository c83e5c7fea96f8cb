#pragma once

#include "rows/DocumentLinesModel.h"

#include <QList>
#include <QString>
#include <QWidget>

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableView;

// The search page of a document window: a choice of what to search by, a search text, "show
// all" and "show found" buttons and a list of documents. The page itself reads nothing: it
// asks (listRequested) and the window answers with setRows(). A click on a row or Enter in the
// list picks that row's document number; "Back" returns without one.
class DocumentSearchPage : public QWidget
{
    Q_OBJECT
public:
    explicit DocumentSearchPage(QWidget *parent = nullptr);

    // Captions of the choices (the first is the default) and the list columns; numberKey is
    // the key of the rows that holds the document number.
    void configure(const QStringList &choices, const QList<DocumentLinesModel::Column> &columns,
                   const QString &numberKey);
    void setRows(const QList<QVariantMap> &rows);
    int choice() const;
    QLineEdit *searchText() const { return m_text; }
    QTableView *list() const { return m_list; }
    QPushButton *allButton() const { return m_all; }
    QPushButton *findButton() const { return m_find; }
    QPushButton *backButton() const { return m_back; }
    DocumentLinesModel *model() const { return m_model; }

signals:
    void listRequested(int choice, const QString &text, bool all);
    void documentPicked(const QString &number);
    void backRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pickRow(int row);

    QGroupBox *m_box;
    QButtonGroup *m_group;
    QLineEdit *m_text;
    QPushButton *m_all;
    QPushButton *m_find;
    QPushButton *m_back;
    QTableView *m_list;
    DocumentLinesModel *m_model;
    QString m_numberKey;
};
