#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class QTableWidget;

// Restore from a backup (administrators only): one of the dated backups of the backup folder,
// or any file, is checked and, once confirmed, put in place at the next start; the program
// closes at once. A shop on a database server is refused with the way to do it there.
class RestoreWindow : public QWidget
{
    Q_OBJECT
public:
    explicit RestoreWindow(QWidget *parent = nullptr);

    QTableWidget *list() const { return m_list; }
    QPushButton *checkButton() const { return m_check; }
    QPushButton *restoreButton() const { return m_restore; }
    QPushButton *fileButton() const { return m_file; }
    QLabel *resultLabel() const { return m_result; }
    QString chosen() const { return m_chosen; }

public slots:
    void reload();
    // Chooses a file outside the list (the file button asks for it).
    void choose(const QString &file);
    // Checks the chosen file and shows the outcome; true when it may be restored.
    bool checkChosen();
    void restoreChosen();

private:
    void build();
    void applyLanguage();
    void showResult(const QString &text, bool good);
    void updateButtons();

    QTableWidget *m_list = nullptr;
    QLabel *m_folder = nullptr;
    QLabel *m_chosenLabel = nullptr;
    QLabel *m_result = nullptr;
    QPushButton *m_file = nullptr;
    QPushButton *m_check = nullptr;
    QPushButton *m_restore = nullptr;
    QPushButton *m_close = nullptr;
    QString m_chosen;
    QString m_refusal; // why this workstation cannot restore at all (server mode, not an administrator)
};
