#pragma once

#include <QWidget>
#include <memory>

class Database;
class QLabel;
class QTableView;
class RegisterRowsModel;

// The product register's usage-label page: the list of usage labels, one of which a click
// attaches to the product being written.
class ProductUsagePage : public QWidget
{
    Q_OBJECT
public:
    explicit ProductUsagePage(QWidget *parent = nullptr);
    ~ProductUsagePage() override;

    QTableView *grid() const { return m_grid; }
    // Reads the labels again under a title naming the product (a DbError passes through).
    void load(Database &db, const QString &code, const QString &name);
    // The label code of a grid row.
    QString labelCode(int row) const;

signals:
    void rowClicked(int row);
    void backRequested();

private:
    std::unique_ptr<RegisterRowsModel> m_model;
    QLabel *m_title = nullptr;
    QTableView *m_grid = nullptr;
};
