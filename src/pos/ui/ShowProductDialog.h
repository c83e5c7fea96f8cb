#pragma once

#include "pos/ShowProductList.h"

#include <QDialog>
#include <QList>

class Database;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QuickPosListModel;

// The product look-up popup `show_product` of the counter screens: every product with the
// balance of its default lot, located by code or name as the user types, with its picture.
// It only shows; nothing goes back to the counter.
class ShowProductDialog : public QDialog
{
    Q_OBJECT
public:
    ShowProductDialog(Database &db, const QString &language, QWidget *parent = nullptr);

    ShowProductList::Order order() const { return m_order; }
    void setOrder(ShowProductList::Order order);
    int currentRow() const;
    QLineEdit *searchBox() const { return m_search; }
    QTableView *list() const { return m_view; }
    QLabel *pictureLabel() const { return m_picture; }
    QuickPosListModel *model() const { return m_model; }

    // Copies the current row's code or name (by the search choice) into the search box.
    void copyCurrent();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reload();
    void locate(const QString &text);
    void showPicture();

    Database &m_db;
    QString m_language;
    ShowProductList::Order m_order = ShowProductList::Order::Code;
    QList<ShowProductRow> m_rows;
    QuickPosListModel *m_model;
    QTableView *m_view;
    QLineEdit *m_search;
    QRadioButton *m_byCode;
    QRadioButton *m_byName;
    QLabel *m_picture;
    QLabel *m_pictureNote;
    QPushButton *m_process;
    QPushButton *m_close;
};
