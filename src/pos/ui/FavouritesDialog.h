#pragma once

#include <QDialog>

class Database;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The favourites pop-up `show_fevorite` of the detailed counter: the customer's name and what
// the customer likes, read-only. The counter opens it with the code in its customer box; Esc
// or the button closes it.
class FavouritesDialog : public QDialog
{
    Q_OBJECT
public:
    // Reads the customer through `db` (the counter's connection). A database error shows the
    // message and leaves both texts empty.
    FavouritesDialog(Database &db, const QString &customerCode, QWidget *parent = nullptr);

    QString customerName() const;
    QString favourite() const;

    // Opens the pop-up modally.
    static void showFor(Database &db, const QString &customerCode, QWidget *parent);

private:
    QLabel *m_nameCaption;
    QLineEdit *m_name;
    QPlainTextEdit *m_favourite;
    QPushButton *m_close;
};
