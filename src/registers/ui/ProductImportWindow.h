#pragma once

#include "registers/ProductImport.h"

#include <QWidget>
#include <memory>

class Database;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;

// Products from a CSV file: the file is read and every row shown with its reason when it is
// refused; Import writes the accepted rows in one transaction, skipping or updating codes that
// are stored already.
class ProductImportWindow : public QWidget
{
    Q_OBJECT
public:
    explicit ProductImportWindow(QWidget *parent = nullptr);
    ~ProductImportWindow() override;

    QTableWidget *table() const { return m_table; }
    QPushButton *importButton() const { return m_import; }
    QRadioButton *updateChoice() const { return m_update; }
    QLabel *summary() const { return m_summary; }

public slots:
    // Reads the file and shows its preview; false (the user told why) when it cannot be read.
    bool load(const QString &file);
    void importRows();

private:
    void build();
    void applyLanguage();
    void showPreview();

    std::unique_ptr<Database> m_db;
    ProductImport::Preview m_preview;
    QString m_file;
    QTableWidget *m_table = nullptr;
    QLabel *m_summary = nullptr;
    QPushButton *m_open = nullptr;
    QPushButton *m_import = nullptr;
    QPushButton *m_close = nullptr;
    QRadioButton *m_skip = nullptr;
    QRadioButton *m_update = nullptr;
};
