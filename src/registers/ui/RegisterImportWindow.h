#pragma once

#include "registers/CsvImport.h"

#include <QList>
#include <QStringList>
#include <QWidget>
#include <memory>

class Database;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;

// Products, customers or suppliers from a CSV file: the file is read, its columns matched to the
// register's by header (the user may choose others), and every row shown with its reason when it
// is refused; Import writes the accepted rows in one transaction, skipping or updating codes that
// are stored already. A product file's opening quantities become one stock receipt.
class RegisterImportWindow : public QWidget
{
    Q_OBJECT
public:
    enum class Kind { Product, Customer, Supplier };
    explicit RegisterImportWindow(Kind kind, QWidget *parent = nullptr);
    ~RegisterImportWindow() override;

    Kind kind() const { return m_kind; }
    QTableWidget *table() const { return m_table; }
    QPushButton *importButton() const { return m_import; }
    QRadioButton *updateChoice() const { return m_update; }
    QLabel *summary() const { return m_summary; }
    // The chooser of the file column a register column is read from.
    QComboBox *mapping(int column) const { return m_mapping.value(column); }
    // The grid shows the line, the code and the name, each row's check, then the register's
    // other columns: the check stays in sight however many columns the register has.
    int checkColumn() const { return 3; }
    // The grid column of a register column.
    int gridColumn(int column) const { return column < 2 ? column + 1 : column + 2; }

public slots:
    // Reads the file and shows its preview; false (the user told why) when it cannot be read.
    bool load(const QString &file);
    void importRows();

private:
    void build();
    void applyLanguage();
    void fillMapping();
    void recheck();
    void showPreview();
    void showProgress(int done, int total);
    const CsvImport::Table &registerTable() const;
    QSet<QString> storedCodes();

    Kind m_kind;
    std::unique_ptr<Database> m_db;
    QList<QStringList> m_records;
    CsvImport::Encoding m_encoding = CsvImport::Encoding::Utf8;
    CsvImport::Preview m_preview;
    QString m_file;
    QTableWidget *m_table = nullptr;
    QLabel *m_summary = nullptr;
    QLabel *m_fileLabel = nullptr;
    QGroupBox *m_columns = nullptr;
    QList<QLabel *> m_mappingLabels;
    QList<QComboBox *> m_mapping;
    QPushButton *m_open = nullptr;
    QPushButton *m_import = nullptr;
    QPushButton *m_close = nullptr;
    QRadioButton *m_skip = nullptr;
    QRadioButton *m_update = nullptr;
};
