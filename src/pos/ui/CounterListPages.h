#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QTableView;
class QuickPosListModel;

// The reprint page of the counters ("pageReprint"): the bills of the window's series, newest
// last, to print a slip again.
class CounterReprintPage : public QWidget
{
    Q_OBJECT
public:
    explicit CounterReprintPage(QWidget *parent = nullptr);

    void setCaptions(const QString &note1, const QString &note2, const QStringList &columns, const QString &print,
                     const QString &close);
    void setRows(const QList<QStringList> &rows);
    QTableView *grid() const { return m_grid; }
    QuickPosListModel *model() const { return m_model; }
    // The bill number of the current row, empty without one.
    QString currentBill() const;

signals:
    void printChosen();
    void closePressed();

private:
    QLabel *m_note1;
    QLabel *m_note2;
    QTableView *m_grid;
    QuickPosListModel *m_model;
    QPushButton *m_print;
    QPushButton *m_close;
};

// The open-bill page of the detailed counter ("pageOpenBills"): the unpaid bills of this
// counter's series, so a held bill forgotten when another settlement started is resumed or
// deleted instead of staying out of stock unnoticed.
class CounterOpenBillsPage : public QWidget
{
    Q_OBJECT
public:
    explicit CounterOpenBillsPage(QWidget *parent = nullptr);

    void setCaptions(const QString &note, const QStringList &columns, const QString &resume, const QString &remove,
                     const QString &close);
    void setRows(const QList<QStringList> &rows);
    QTableView *grid() const { return m_grid; }
    QString currentBill() const;

signals:
    void resumeChosen();
    void deleteChosen();
    void closePressed();

private:
    QLabel *m_note;
    QTableView *m_grid;
    QuickPosListModel *m_model;
    QPushButton *m_resume;
    QPushButton *m_delete;
    QPushButton *m_close;
};
