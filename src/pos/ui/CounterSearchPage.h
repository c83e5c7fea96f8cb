#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QuickPosListModel;

// A search page of the counter: a search box, the order choices, the list and the use /
// cancel / refresh buttons; the product page also shows the chosen product's picture.
// `what` names the widgets: "Customer" gives pageCustomers, edCustomerSearch, grdCustomers,
// rbCustomerBy0 ..., btnCustomerUse and so on. The window decides what the keys and buttons do.
class CounterSearchPage : public QWidget
{
    Q_OBJECT
public:
    CounterSearchPage(const QString &what, int choices, bool withPicture, QWidget *parent = nullptr);

    QLineEdit *searchBox() const { return m_search; }
    QTableView *grid() const { return m_grid; }
    QuickPosListModel *model() const { return m_model; }
    QPushButton *useButton() const { return m_use; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *refreshButton() const { return m_refresh; }
    QLabel *picture() const { return m_picture; }
    QLabel *pictureNote() const { return m_pictureNote; }

    int choice() const;
    void setChoice(int index);
    // Captions: the search label, the "by" label, the choices, the columns and the buttons.
    void setCaptions(const QString &search, const QString &by, const QStringList &choices, const QStringList &columns,
                     const QString &use, const QString &cancel, const QString &refresh);
    // Fixed columns as wide as their samples; `stretch` takes the rest of the window.
    void fitColumns(const QList<std::pair<int, QString>> &samples, int stretch);

    void setRows(const QList<QStringList> &rows);
    // Selects the first row whose `column` starts with `text`.
    void locate(int column, const QString &text);
    // The text of `column` in the current row, empty without one.
    QString currentValue(int column) const;

signals:
    void choiceChanged(int index);

private:
    QLabel *m_searchLabel;
    QLineEdit *m_search;
    QLabel *m_byLabel;
    QList<QRadioButton *> m_choices;
    QButtonGroup *m_by;
    QTableView *m_grid;
    QuickPosListModel *m_model;
    QLabel *m_picture = nullptr;
    QLabel *m_pictureNote = nullptr;
    QPushButton *m_use;
    QPushButton *m_cancel;
    QPushButton *m_refresh;
};
