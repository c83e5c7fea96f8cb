#pragma once

#include "pos/ProductSearch.h"

#include <QList>
#include <QPair>
#include <QWidget>
#include <memory>

class Database;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QTableView;

// The product search window `search`: brand, model, use-for, name and code boxes; the code of
// the chosen result goes to the clipboard for pasting into a counter's product box.
class ProductSearchWindow : public QWidget
{
    Q_OBJECT
public:
    explicit ProductSearchWindow(QWidget *parent = nullptr);
    ~ProductSearchWindow() override;

    ProductSearchQuery query() const;
    QComboBox *brandBox() const { return m_brand; }
    QComboBox *modelBox() const { return m_model; }
    QComboBox *useForBox() const { return m_useFor; }
    QLineEdit *nameBox() const { return m_name; }
    QLineEdit *codeBox() const { return m_code; }
    QRadioButton *orChoice() const { return m_or; }
    QTableView *results() const { return m_results; }
    QPushButton *copyButton() const { return m_copy; }

public slots:
    void search();
    // Puts the selected result's code into the code box and onto the clipboard.
    void copyCode();

private:
    void build();
    void applyLanguage();
    void fillPickList(QComboBox *box);

    std::unique_ptr<Database> m_db;
    QList<QPair<QString, QString>> m_rows;
    QComboBox *m_brand = nullptr;
    QComboBox *m_model = nullptr;
    QComboBox *m_useFor = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_code = nullptr;
    QRadioButton *m_and = nullptr;
    QRadioButton *m_or = nullptr;
    QTableView *m_results = nullptr;
    QStandardItemModel *m_model_ = nullptr;
    QPushButton *m_search = nullptr;
    QPushButton *m_copy = nullptr;
    QPushButton *m_exit = nullptr;
    QList<QLabel *> m_captions;
    QList<QPushButton *> m_pickButtons;
    class QGroupBox *m_condition = nullptr;
};
