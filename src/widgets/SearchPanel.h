#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class Database;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class RegisterRowsModel;

// The search page of a register window: a choice of the column to search by, a search text and
// a list of all rows ordered by that column. Every edit of the text moves the list to the first
// row whose chosen column begins with it (partial-key locate). Enter in the text, a click on a
// row or moving in the list copies the chosen column of the current row into the text; "Back"
// hands the current row's code to the window.
class SearchPanel : public QWidget
{
    Q_OBJECT
public:
    struct Choice
    {
        QString caption; // radio button text
        QString column; // fixed column name the list is ordered and searched by
        QString prompt; // text above the search field while this choice is on (may be empty)
    };
    struct Column
    {
        QString column; // fixed column name
        QString header; // grid caption
    };
    enum class EnterMovesTo { BackButton, List };

    explicit SearchPanel(QWidget *parent = nullptr);

    // Sets what the panel lists; codeColumn is one of columns. Names are fixed by the caller.
    void configure(Database *db, const QString &table, const QString &codeColumn, const QList<Column> &columns,
                   const QList<Choice> &choices, int initialChoice);
    void setTitle(const QString &title);
    void setBackCaption(const QString &caption);
    void setEnterMovesTo(EnterMovesTo target) { m_enterTarget = target; }
    void setChoiceCaptions(const QList<Choice> &choices);

    // Re-reads the list ordered by the chosen column and locates the search text.
    void reload();
    int choice() const { return m_choice; }
    void setChoice(int index);
    // The list position of the first row beginning with text; moves the list there.
    int locate(const QString &text);
    // Copies the chosen column of the current row into the search text.
    void copyCurrent();

    int currentRow() const;
    QString currentCode() const;

    QLineEdit *searchText() const { return m_text; }
    QTableView *list() const { return m_list; }
    QPushButton *backButton() const { return m_back; }
    QLabel *promptLabel() const { return m_prompt; }
    QGroupBox *choiceBox() const { return m_box; }
    RegisterRowsModel *model() const { return m_model; }

signals:
    void backRequested(const QString &code);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void textEdited(const QString &text);
    void setCurrentRow(int row);
    void updatePrompt();

    Database *m_db = nullptr;
    QString m_table;
    QString m_codeColumn;
    QList<Column> m_columns;
    QList<Choice> m_choices;
    int m_choice = 0;
    EnterMovesTo m_enterTarget = EnterMovesTo::BackButton;

    QGroupBox *m_box;
    QButtonGroup *m_group;
    QLabel *m_prompt;
    QLineEdit *m_text;
    QTableView *m_list;
    QPushButton *m_back;
    RegisterRowsModel *m_model;
};
