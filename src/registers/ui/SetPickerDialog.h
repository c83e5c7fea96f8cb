#pragma once

#include <QDialog>
#include <memory>

class Database;
class QListWidget;
class QPushButton;
class RegisterGrid;
class SetPickerDocument;

// The set picker `suit_pick` of the sales-document window ("Add_Suit"): the set codes, the
// lines of the chosen set, and "use this set", which adds the whole set to the document.
class SetPickerDialog : public QDialog
{
    Q_OBJECT
public:
    SetPickerDialog(SetPickerDocument &document, QWidget *parent = nullptr);
    ~SetPickerDialog() override;

    QListWidget *setList() const { return m_sets; }
    RegisterGrid *lineGrid() const { return m_lines; }
    QPushButton *useButton() const { return m_use; }

public slots:
    // Adds the chosen set; the dialog closes when it went through.
    void useSet();

private:
    void showLines();

    SetPickerDocument &m_document;
    std::unique_ptr<Database> m_db;
    QListWidget *m_sets = nullptr;
    RegisterGrid *m_lines = nullptr;
    QPushButton *m_use = nullptr;
    QPushButton *m_close = nullptr;
};
